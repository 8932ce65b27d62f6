#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>
#include "Foundation/Value.h"

// The one description of a model's fields, declared once per model class and
// used both to fill the model from a reply dictionary and for keyed archiving
// (KeyedArchiver.h). A model exposes it as `static const FieldTable<M>& fieldTable()`:
//
//   const fnd::FieldTable<filterMd>& filterMd::fieldTable()
//   {
//       static const fnd::FieldTable<filterMd> table("filterMd",
//           {{"type", &filterMd::type}, {"val", &filterMd::val}, {"myid", &filterMd::myid}},
//           {{"id", "myid"}});
//       return table;
//   }
namespace fnd {

// How one value is read into a field of each kind. Null, and kinds that do not
// fit (an array for a text, say), leave the field as it was. Numbers become
// their decimal text in text fields; texts become their leading integer in
// integer fields; an int32_t saturates instead of wrapping.
void readField(std::string& field, const Value& value);
void readField(std::optional<std::string>& field, const Value& value);
void readField(long& field, const Value& value);
void readField(int32_t& field, const Value& value);
void readField(double& field, const Value& value);
void readField(bool& field, const Value& value);
void readField(Value& field, const Value& value);

// How each kind is written into an archive: texts as texts (an absent optional
// text as null), integers and floating values boxed as numbers, bools as bools.
Value archivedField(const std::string& field);
Value archivedField(const std::optional<std::string>& field);
Value archivedField(long field);
Value archivedField(int32_t field);
Value archivedField(double field);
Value archivedField(bool field);
Value archivedField(const Value& field);

template <typename Model>
class FieldTable {
public:
    using Member = std::variant<std::string Model::*, std::optional<std::string> Model::*, long Model::*,
                                int32_t Model::*, double Model::*, bool Model::*, Value Model::*>;
    struct Field {
        std::string name;
        Member member;
    };
    // A reply key that fills a field of another name ("id" fills `myid`).
    struct Rename {
        std::string key;
        std::string field;
    };

    FieldTable(std::string className, std::vector<Field> fields, std::vector<Rename> renames = {})
        : m_className(std::move(className)), m_fields(std::move(fields)), m_renames(std::move(renames))
    {
    }

    const std::string& className() const { return m_className; }

    // Key by key, in the dictionary's order: a key that names a field (directly
    // or through a rename) sets it; other keys are ignored. A non-dictionary
    // fills nothing.
    void fill(Model& object, const Value& dictionary) const
    {
        if (!dictionary.is_object())
            return;
        for (const auto& item : dictionary.items()) {
            const Value& value = item.value();
            if (const Field* field = fieldForKey(item.key()))
                std::visit([&](auto member) { readField(object.*member, value); }, field->member);
        }
    }

    // {"$class": className, "_<field>": value, ...} in declaration order.
    Value archive(const Model& object) const
    {
        Value archive = Value::object();
        archive["$class"] = m_className;
        for (const Field& field : m_fields)
            std::visit([&](auto member) { archive["_" + field.name] = archivedField(object.*member); }, field.member);
        return archive;
    }

    // Reads every field from its "_<field>" key; missing keys and values of
    // the wrong kind leave the field as it was. False (and `object` untouched)
    // when `archive` is not an archive of this class.
    [[nodiscard]] bool unarchive(Model& object, const Value& archive) const
    {
        if (!archive.is_object() || at(archive, "$class") != m_className)
            return false;
        for (const Field& field : m_fields)
            std::visit([&](auto member) { readField(object.*member, at(archive, "_" + field.name)); }, field.member);
        return true;
    }

private:
    const Field* fieldForKey(std::string_view key) const
    {
        for (const Rename& rename : m_renames) {
            if (rename.key == key) {
                key = rename.field;
                break;
            }
        }
        for (const Field& field : m_fields) {
            if (field.name == key)
                return &field;
        }
        return nullptr;
    }

    std::string m_className;
    std::vector<Field> m_fields;
    std::vector<Rename> m_renames;
};

} // namespace fnd
