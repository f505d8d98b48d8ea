// The chart client's message for a result code: the server's database and
// postal-code codes, the connection's codes and the download's codes.
#pragma once

#include <string>

// "" for 0; a code without a text of its own gives
// "コード <code> のエラーが発生しました。". The text of 122 keeps its "%d" for
// the caller to fill with the HTTP status.
std::string DovraErrorText(int code);

// The chart server's code for a name it does not store.
inline constexpr int kBadNameCode = 42;
// The chart server's code for a chart it stored but whose fees it could not
// post into the cash book.
inline constexpr int kFeeLinkFailedCode = 35;
