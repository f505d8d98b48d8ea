// Checks of the column and order texts that arrive in requests: they become
// part of a statement only when they name columns of the queried table.
#pragma once

#include <string>
#include <vector>

#include "DataItem.h"

// Whether name is exactly the name of one of the columns.
bool IsColumnOf(const std::vector<DataItem>& columns, const std::string& name);

// An ORDER BY text of a request: empty (no order), or a column of the table
// optionally followed by ASC or DESC (any letter case), separated by blanks.
// On success sqlOrder holds the text to put behind ORDER BY, the column
// quoted; otherwise false and sqlOrder is empty.
bool MakeColumnOrder(const std::string& order, const std::vector<DataItem>& columns, std::string& sqlOrder);
