// Result codes the chart tables report besides those of CTableBase itself
// (the server's message table holds their texts).
#pragma once

inline constexpr int kErrSearchFailed = 17;   // a query failed or a request's column or order was refused
inline constexpr int kErrAddFailed = 19;      // a record could not be added
inline constexpr int kErrDeleteFailed = 20;   // a record could not be deleted
inline constexpr int kErrUpdateFailed = 21;   // a record could not be updated
