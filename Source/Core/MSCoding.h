#pragma once
#include <memory>
#include "Foundation/KeyedArchiver.h"
#include "Foundation/Value.h"

// The keyed archiving every model has: each field of the model's field table
// under its name with a leading underscore ("_uid", "_roleId"), integers boxed,
// and read back by the same keys. Models declare their fields once, in
// `static const fnd::FieldTable<M>& fieldTable()`.
class MSCoding {
public:
    // An empty text is written as an absent value (null), as the archive of
    // the system's own objects has it; reading one back leaves the text empty.
    template <typename Model>
    static fnd::Value archivedValue(const Model& object)
    {
        fnd::Value archive = fnd::KeyedArchiver::archivedValue(object);
        for (auto& [key, value] : archive.items()) {
            if (value.is_string() && value.template get_ref<const std::string&>().empty() && key != "$class")
                value = nullptr;
        }
        return archive;
    }

    // A new object, or nullptr when `archive` is not an archive of Model.
    template <typename Model>
    static std::shared_ptr<Model> unarchivedObject(const fnd::Value& archive)
    {
        return fnd::KeyedUnarchiver::unarchivedObject<Model>(archive);
    }
};
