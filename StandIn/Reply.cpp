/*
 * Builds replies in the retCode/msg/data form, with retCode 1 for success and 0 for failure. The
 * page helpers slice ten items per page and add totals.
 */
#include "Reply.h"

#include <algorithm>

namespace reply {

fnd::Value succeeded(const std::string& message, fnd::Value data)
{
    fnd::Value answer;
    answer["retCode"] = 1;
    answer["msg"] = message;
    answer["data"] = std::move(data);
    return answer;
}

fnd::Value failed(const std::string& message)
{
    fnd::Value answer;
    answer["retCode"] = 0;
    answer["msg"] = message;
    return answer;
}

PageRange pageRange(size_t total, long pageNo)
{
    // Compared in pages before multiplying, so a huge page number cannot overflow.
    const auto pagesBefore = static_cast<size_t>(std::max(pageNo, 1L) - 1);
    const size_t pageSize = kPageSize;
    // A page number of 0 or below counts as page 1. For example, 25 items on page 3 give
    // pagesBefore 2, first 20 and end 25. A page past the end gives first = total, which makes an
    // empty page.
    const size_t first = pagesBefore > total / pageSize ? total : std::min(total, pagesBefore * pageSize);
    return {first, std::min(total, first + pageSize)};
}

fnd::Value page(const char* key, fnd::Value items, size_t total, PageRange range)
{
    fnd::Value data;
    data[key] = std::move(items);
    fnd::Value answer = succeeded("成功", std::move(data));
    // An empty page beyond the end also reports lastPage true.
    answer["page"] = {{"totalCount", total}, {"lastPage", range.end >= total}};
    return answer;
}

fnd::Value page(const char* key, const fnd::Value& all, long pageNo)
{
    // Anything other than an array counts as zero items, which gives an empty last page.
    const size_t total = all.is_array() ? all.size() : 0;
    const PageRange range = pageRange(total, pageNo);
    fnd::Value items = fnd::Value::array();
    for (size_t i = range.first; i < range.end; ++i)
        items.push_back(all[i]);
    return page(key, std::move(items), total, range);
}

} // namespace reply
