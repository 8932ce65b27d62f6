#include "ProjectRow.h"

fnd::Value projectRow(const fnd::Value& project)
{
    static constexpr const char* kRowKeys[] = {
        "id", "name", "intro", "field", "city", "raund", "address", "amount", "readNum", "imageList",
    };
    fnd::Value row = fnd::Value::object();
    for (const char* key : kRowKeys) {
        if (project.contains(key))
            row[key] = project[key];
    }
    return row;
}
