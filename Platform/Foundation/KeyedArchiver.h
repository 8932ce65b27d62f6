#pragma once
#include <memory>
#include "Foundation/FieldTable.h"
#include "Foundation/Value.h"

// Keyed archiving of models: every field of the model's FieldTable under its
// name with a leading underscore, plus "$class". The archive is a Value, so it
// is stored as it is in the user defaults.
namespace fnd {

class KeyedArchiver {
public:
    template <typename Model>
    static Value archivedValue(const Model& object)
    {
        return Model::fieldTable().archive(object);
    }
};

class KeyedUnarchiver {
public:
    // A new object read from `archive`, or nullptr when the value is not an
    // archive of Model (absent, another class, not a dictionary).
    template <typename Model>
    static std::shared_ptr<Model> unarchivedObject(const Value& archive)
    {
        auto object = std::make_shared<Model>();
        if (!Model::fieldTable().unarchive(*object, archive))
            return nullptr;
        return object;
    }
};

} // namespace fnd
