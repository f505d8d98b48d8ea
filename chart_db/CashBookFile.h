// Whether a file is the cash-book program's database: an SQLite file (the
// cash book carries no key) with the account tree 勘定科目 and the book 出納簿
// and the columns the link writes. The link writes only into a file that
// passes; the check itself opens the file read-only and changes nothing.
#pragma once

#include <string>

class CLockWait;

// True when the file passes; otherwise false with the reason in problem.
// wait: how the check waits for the cash-book program's lock (none: up to
// the connection's own busy wait).
bool IsCashBookDatabase(const std::string& path, std::string& problem, CLockWait* wait = nullptr);
