// A small chart database for tests: the tables the server frame reads, made
// with the default of the server's database key setting.
#pragma once

#include <string>

// Writes the database file; false on failure.
bool MakeChartTestDatabase(const std::string& path);

// The folder of the built programs: the test environment's, else the one
// beside this test program's folder.
std::string ProgramFolder();
