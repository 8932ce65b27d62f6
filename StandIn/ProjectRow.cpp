#include "ProjectRow.h"

#include <array>
#include <string_view>

namespace {

constexpr std::array<std::string_view, 10> kRowKeys = {
    "id", "name", "intro", "field", "city", "raund", "address", "amount", "readNum", "imageList",
};

} // namespace

// Lists make a row for every project on a page, so the project's keys are
// read in one pass (an object's key lookup walks its keys) and the row's keys
// are put in their order without a search.
fnd::Value projectRow(const fnd::Value& project)
{
    std::array<const fnd::Value*, kRowKeys.size()> found {};
    if (project.is_object()) {
        for (const auto& [key, value] : project.items()) {
            for (size_t index = 0; index < kRowKeys.size(); ++index) {
                if (key == kRowKeys[index]) {
                    found[index] = &value;
                    break;
                }
            }
        }
    }
    fnd::Value row = fnd::Value::object();
    auto& members = row.get_ref<fnd::Value::object_t&>();
    members.reserve(kRowKeys.size() + 1);
    for (size_t index = 0; index < kRowKeys.size(); ++index) {
        if (found[index])
            members.emplace_back(std::string(kRowKeys[index]), *found[index]);
    }
    return row;
}
