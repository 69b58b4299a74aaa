/*
 * Reads typed values out of a parsed JSON tree without tripping rapidjson's type assertions. The
 * keyed getters look the key up through member and then check or convert what it found; the
 * numeric ones share toInt and toFloat, which also take bare values such as array elements. No
 * state is kept between calls, and returned pointers refer into the caller's document, so they are
 * valid only while it lives unchanged.
 */
#include "data/JsonReader.h"

#include <cfloat>
#include <climits>
#include <cmath>

#include "engine/storage/FileUtils.h"

void JsonReader::parseFile(const std::string& path, rapidjson::Document& doc) {
    std::string text;
    // The result is not checked: an empty text fails to parse and leaves the document Null, in
    // which member finds nothing.
    engine::FileUtils::getInstance()->getFileData(path, "r", text);
    // The iterative parser accepts exactly what the default one does but needs no stack depth, so
    // a deeply nested file cannot overflow the stack.
    doc.Parse<rapidjson::kParseIterativeFlag>(text.c_str(), text.size());
}

const rapidjson::Value* JsonReader::member(const rapidjson::Value& object, const char* key) {
    // FindMember requires an object and asserts on other types.
    if (!object.IsObject()) {
        return nullptr;
    }
    rapidjson::Value::ConstMemberIterator it = object.FindMember(key);
    return it == object.MemberEnd() ? nullptr : &it->value;
}

int JsonReader::toInt(const rapidjson::Value& value) {
    if (value.IsInt()) {
        return value.GetInt();
    }
    if (!value.IsNumber()) {
        return 0;
    }
    // Reached by fractions and by integers too wide for int: 2.9 gives 2, and 3000000000 is
    // clamped to INT_MAX. The range checks must precede the cast, which is undefined for a value
    // int cannot hold.
    double number = std::trunc(value.GetDouble());
    if (number >= static_cast<double>(INT_MAX)) {
        return INT_MAX;
    }
    if (number <= static_cast<double>(INT_MIN)) {
        return INT_MIN;
    }
    return static_cast<int>(number);
}

float JsonReader::toFloat(const rapidjson::Value& value) {
    if (!value.IsNumber()) {
        return 0.0f;
    }
    // Converting a double beyond the float range is undefined, so 1e300 becomes FLT_MAX instead.
    double number = value.GetDouble();
    if (number > FLT_MAX) {
        return FLT_MAX;
    }
    if (number < -FLT_MAX) {
        return -FLT_MAX;
    }
    return static_cast<float>(number);
}

int JsonReader::getInt(const rapidjson::Value& object, const char* key) {
    const rapidjson::Value* value = member(object, key);
    return value ? toInt(*value) : 0;
}

float JsonReader::getFloat(const rapidjson::Value& object, const char* key) {
    const rapidjson::Value* value = member(object, key);
    return value ? toFloat(*value) : 0.0f;
}

std::string JsonReader::getString(const rapidjson::Value& object, const char* key,
                                  const std::string& fallback) {
    const rapidjson::Value* value = member(object, key);
    if (!value || !value->IsString()) {
        return fallback;
    }
    // The explicit length keeps any text after an embedded null character.
    return std::string(value->GetString(), value->GetStringLength());
}

bool JsonReader::getBool(const rapidjson::Value& object, const char* key) {
    const rapidjson::Value* value = member(object, key);
    return value && value->IsTrue();
}

const rapidjson::Value* JsonReader::getArray(const rapidjson::Value& object, const char* key) {
    const rapidjson::Value* value = member(object, key);
    return value && value->IsArray() ? value : nullptr;
}

const rapidjson::Value* JsonReader::getObject(const rapidjson::Value& object, const char* key) {
    const rapidjson::Value* value = member(object, key);
    return value && value->IsObject() ? value : nullptr;
}
