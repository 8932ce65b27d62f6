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

fnd::Value page(const char* key, const fnd::Value& all, long pageNo)
{
    long total = all.is_array() ? static_cast<long>(all.size()) : 0;
    // Compared in pages before multiplying, so a huge page number cannot overflow.
    long pagesBefore = std::max(pageNo, 1L) - 1;
    long first = pagesBefore > total / kPageSize ? total : std::min(total, pagesBefore * kPageSize);
    long end = std::min(total, first + kPageSize);
    fnd::Value items = fnd::Value::array();
    for (long i = first; i < end; ++i)
        items.push_back(all[static_cast<size_t>(i)]);

    fnd::Value data;
    data[key] = std::move(items);
    fnd::Value answer = succeeded("成功", std::move(data));
    answer["page"] = {{"totalCount", total}, {"lastPage", end >= total}};
    return answer;
}

} // namespace reply
