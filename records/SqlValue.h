// A value bound to a statement parameter: NULL, integer, real or text. The
// search conditions hand their values over in this form; the chart server's
// table layer binds them.
#pragma once

#include <cstdint>
#include <string>
#include <variant>

using SqlValue = std::variant<std::monostate, std::int64_t, double, std::string>;
