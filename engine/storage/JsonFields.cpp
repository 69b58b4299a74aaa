/*
 * Reads typed members of one JSON object and sends unusable ones to the shared reader. Each readX
 * looks the key up through member, checks the type and writes the output last, so an absent or bad
 * field leaves it untouched. The getX forms build on that by passing their fallback, or a null
 * pointer, as the output. Faults carry this view's place, and nested views extend it with the key.
 */
#include "engine/storage/JsonFields.h"

#include <cfloat>
#include <cmath>
#include <utility>

namespace engine {

namespace {

using Value = rapidjson::Value;

std::string wholeNumber(int min, int max) {
    // Giving one bound puts both in the message: a minimum of 0 alone reads "from 0 to
    // 2147483647".
    if (min == INT_MIN && max == INT_MAX)
        return "a whole number";
    return "a whole number from " + std::to_string(min) + " to " + std::to_string(max);
}

// Any number, truncated toward zero and clamped into [min, max].
int truncatedInto(const Value& value, int min, int max) {
    // With a range of 0 to 255, 2.7 gives 2, -3 gives 0 and 300 gives 255. The bounds are tested
    // while the number is still a double, because casting one that does not fit an int is
    // undefined.
    double number = value.IsInt() ? value.GetInt() : std::trunc(value.GetDouble());
    if (number <= min)
        return min;
    if (number >= max)
        return max;
    return static_cast<int>(number);
}

}  // namespace

JsonFields::JsonFields(JsonFieldReader& reader, const Value& object, std::string where)
    : reader_(reader), object_(object), where_(std::move(where)) {}

JsonFields JsonFields::fieldsOf(const Value& object, std::string where) const {
    return JsonFields(reader_, object, std::move(where));
}

JsonFields JsonFields::objectFields(const char* key) const {
    // Static because the returned view keeps a reference to its object; a local empty object would
    // be gone when the caller reads from it.
    static const Value noFields(rapidjson::kObjectType);
    const Value* object = getObject(key);
    // Places grow with nesting: key "size" inside "button" becomes "button.size".
    return JsonFields(reader_, object ? *object : noFields, where_.empty() ? key : where_ + "." + key);
}

const Value* JsonFields::member(const char* key) const {
    // FindMember may be called on objects only, so this check is what lets a view of any other
    // value read as having no fields.
    if (!object_.IsObject())
        return nullptr;
    auto found = object_.FindMember(key);
    return found == object_.MemberEnd() ? nullptr : &found->value;
}

bool JsonFields::readInt(const char* key, int& out, int min, int max) const {
    const Value* value = member(key);
    if (!value)
        return true;
    // Zero bends numbers to fit, while the other rules demand an exact whole number. 3.0 is stored
    // as a double, so IsInt refuses it: Zero reads 3, and the others report a bad field.
    if (reader_.rule() == BadField::Zero) {
        if (!value->IsNumber())
            return badField(key, wholeNumber(min, max));
        out = truncatedInto(*value, min, max);
        return true;
    }
    if (!value->IsInt() || value->GetInt() < min || value->GetInt() > max)
        return badField(key, wholeNumber(min, max));
    out = value->GetInt();
    return true;
}

bool JsonFields::readFloat(const char* key, float& out) const {
    const Value* value = member(key);
    if (!value)
        return true;
    if (!value->IsNumber())
        return badField(key, "a number");
    double number = value->GetDouble();
    // Tested before the cast to float: 1e39 becomes FLT_MAX under Zero and a bad field under the
    // other rules.
    if (std::fabs(number) > FLT_MAX) {
        if (reader_.rule() != BadField::Zero)
            return badField(key, "a number");
        number = number > 0 ? FLT_MAX : -FLT_MAX;
    }
    out = static_cast<float>(number);
    return true;
}

bool JsonFields::readDouble(const char* key, double& out) const {
    const Value* value = member(key);
    if (!value)
        return true;
    if (!value->IsNumber())
        return badField(key, "a number");
    // Needs no range check, but whole numbers beyond 2^53 may be rounded.
    out = value->GetDouble();
    return true;
}

bool JsonFields::readBool(const char* key, bool& out) const {
    const Value* value = member(key);
    if (!value)
        return true;
    // The numbers 0 and 1 and the string "true" are bad fields here, under Zero as well.
    if (!value->IsBool())
        return badField(key, "true or false");
    out = value->GetBool();
    return true;
}

bool JsonFields::readString(const char* key, std::string& out) const {
    const Value* value = member(key);
    if (!value)
        return true;
    if (!value->IsString())
        return badField(key, "a string");
    out.assign(value->GetString(), value->GetStringLength());
    return true;
}

bool JsonFields::readArray(const char* key, const Value*& out) const {
    const Value* value = member(key);
    if (!value)
        return true;
    if (!value->IsArray())
        return badField(key, "an array");
    // Points into the parsed document, so it is valid only while that document lives unchanged.
    out = value;
    return true;
}

bool JsonFields::readObject(const char* key, const Value*& out) const {
    const Value* value = member(key);
    if (!value)
        return true;
    if (!value->IsObject())
        return badField(key, "an object");
    out = value;
    return true;
}

int JsonFields::getInt(const char* key, int fallback) const {
    // The by-value parameter doubles as the output. The read's result is dropped, yet a Reject
    // pass still records the fault, so callers have to check failed() on the reader.
    readInt(key, fallback);
    return fallback;
}

float JsonFields::getFloat(const char* key, float fallback) const {
    readFloat(key, fallback);
    return fallback;
}

double JsonFields::getDouble(const char* key, double fallback) const {
    readDouble(key, fallback);
    return fallback;
}

bool JsonFields::getBool(const char* key, bool fallback) const {
    readBool(key, fallback);
    return fallback;
}

std::string JsonFields::getString(const char* key, const std::string& fallback) const {
    // Copied because fallback is a const reference and cannot serve as the output.
    std::string value = fallback;
    readString(key, value);
    return value;
}

const Value* JsonFields::getArray(const char* key) const {
    // Stays null unless the read succeeds, so absent and bad look alike to the caller; readArray
    // tells them apart.
    const Value* array = nullptr;
    readArray(key, array);
    return array;
}

const Value* JsonFields::getObject(const char* key) const {
    const Value* object = nullptr;
    readObject(key, object);
    return object;
}

bool JsonFields::badField(const char* key, const std::string& expected) const {
    // Adds this object's place, so checks made by callers are reported like the built-in ones.
    return reader_.badField(where_, key, expected);
}

bool JsonFields::fault(const std::string& what) const {
    return reader_.fault(where_, what);
}

}  // namespace engine
