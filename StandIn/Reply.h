#pragma once
#include <cstddef>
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

// Where page `pageNo` (from 1) lies among `total` items: [first, end).
struct PageRange {
    size_t first;
    size_t end;
};
PageRange pageRange(size_t total, long pageNo);
// As page(), for a caller that made only the page's own `items`, those of
// `range` among `total`.
fnd::Value page(const char* key, fnd::Value items, size_t total, PageRange range);

} // namespace reply
