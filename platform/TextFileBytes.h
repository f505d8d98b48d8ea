// The bytes of a text file that other software reads (CSV files): code page
// 932 when it holds the text so that it reads back the same and the bytes
// cannot be taken for UTF-8, else UTF-8 behind a byte-order mark, so nothing
// is lost either way; *utf8Used tells which.
#pragma once

#include <string>
#include <string_view>

std::string TextFileBytes(std::string_view utf8, bool* utf8Used = nullptr);
