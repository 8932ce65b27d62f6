#pragma once
#include <string>

#include "Foundation/Value.h"

// Replies by the server's convention: {"retCode", "msg", "data"}, and for paged
// lists "page" {"totalCount", "lastPage"} beside "data".
namespace reply {

inline constexpr long kPageSize = 10;

fnd::Value succeeded(const std::string& message, fnd::Value data = fnd::Value::object());
fnd::Value failed(const std::string& message);
// Page `pageNo` (from 1) of `all` under "data".`key`. "lastPage" is true when no
// item follows this page, so a short first page is also the last one.
fnd::Value page(const char* key, const fnd::Value& all, long pageNo);

} // namespace reply
