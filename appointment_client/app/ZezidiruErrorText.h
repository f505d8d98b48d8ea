// The appointment client's message for a result code: the server's database
// codes, the connection's codes and the connection steps' codes.
#pragma once

#include <string>

// "" for 0; a code without a text of its own gives
// "コード <code> のエラーが発生しました。".
std::string ZezidiruErrorText(int code);
