/*
 * Converts between reply or archive Values and each kind of model field. FieldTable's fill and
 * unarchive go through readField; its archive goes through archivedField. Each readField keeps the
 * field as it was when the value has the wrong shape.
 */
#include "Foundation/FieldTable.h"

#include <limits>

namespace fnd {

namespace {

// Texts, numbers and bools can become a field's value; null, arrays and
// dictionaries cannot.
bool isScalar(const Value& value)
{
    return value.is_string() || value.is_number() || value.is_boolean();
}

} // namespace

void readField(std::string& field, const Value& value)
{
    if (isScalar(value))
        field = textForm(value);
}

void readField(std::optional<std::string>& field, const Value& value)
{
    if (isScalar(value))
        field = textForm(value);
}

void readField(long& field, const Value& value)
{
    if (isScalar(value))
        field = intValue(value);
}

void readField(int32_t& field, const Value& value)
{
    if (!isScalar(value))
        return;
    long number = intValue(value);
    constexpr long lowest = std::numeric_limits<int32_t>::min();
    constexpr long highest = std::numeric_limits<int32_t>::max();
    // Clamping instead of a narrowing cast keeps an out-of-range number at the nearest limit:
    // 3000000000 becomes 2147483647 rather than wrapping to a negative number.
    field = static_cast<int32_t>(number < lowest ? lowest : number > highest ? highest : number);
}

void readField(double& field, const Value& value)
{
    if (isScalar(value))
        field = doubleValue(value);
}

void readField(bool& field, const Value& value)
{
    if (isScalar(value))
        field = boolValue(value);
}

void readField(Value& field, const Value& value)
{
    // Unlike the scalar readers, a Value field takes arrays and dictionaries too, so null is the
    // only value that leaves it unchanged.
    if (!value.is_null())
        field = value;
}

Value archivedField(const std::string& field) { return field; }
// An absent text archives as null, and the scalar check in readField skips null, so unarchiving
// leaves that field as it was.
Value archivedField(const std::optional<std::string>& field) { return field ? Value(*field) : Value(); }
Value archivedField(long field) { return field; }
Value archivedField(int32_t field) { return field; }
Value archivedField(double field) { return field; }
Value archivedField(bool field) { return field; }
Value archivedField(const Value& field) { return field; }

} // namespace fnd
