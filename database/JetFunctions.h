// The functions of Jet's SQL that the suite's statements use, registered on a
// connection with Jet's meaning: IIF, DATEDIFF and DATEADD (intervals 'yyyy',
// 'm' and 'd'), DATE() (today, local time), YEAR, MONTH, INT and LEN.
// Dates are the ISO texts the databases store ("YYYY-MM-DD HH:MM:SS");
// a number is taken as an OLE date value.
#pragma once

struct sqlite3;

// False when a function could not be registered.
bool RegisterJetFunctions(sqlite3* db);
