#pragma once

#include <climits>
#include <string>

#include <rapidjson/document.h>

#include "engine/storage/JsonFieldReader.h"

namespace engine {

// Typed reads of the fields of one JSON object under the rule of its reader. A value that is not
// an object has no fields: every key reads as absent. The view keeps references to the reader
// and the value, which must outlive it.
//
// Two forms of every read:
// - readX(key, out): true when the field is absent (out untouched) or was read into out; false
//   on a bad field, which the rule has handled (logged, recorded or passed over) and out untouched;
// - getX(key, fallback): the field's value, or fallback when it is absent or bad.
class JsonFields {
public:
    // `where` names the object in messages (e.g. `armature "a", bone 2`); may be empty.
    JsonFields(JsonFieldReader& reader, const rapidjson::Value& object, std::string where = std::string());

    // A view of another object in the same pass.
    JsonFields fieldsOf(const rapidjson::Value& object, std::string where = std::string()) const;
    // A view of the member object `key`; absent or bad (handled by the rule), a view of no fields.
    JsonFields objectFields(const char* key) const;

    bool has(const char* key) const { return member(key) != nullptr; }
    // The raw member, null when absent.
    const rapidjson::Value* member(const char* key) const;
    const std::string& where() const { return where_; }
    JsonFieldReader& reader() const { return reader_; }

    // A whole number within [min, max]; messages name the range when one is given.
    bool readInt(const char* key, int& out, int min = INT_MIN, int max = INT_MAX) const;
    // Any number that fits a float (out-of-range numbers would become infinities).
    bool readFloat(const char* key, float& out) const;
    bool readDouble(const char* key, double& out) const;
    // Only the literals true and false.
    bool readBool(const char* key, bool& out) const;
    bool readString(const char* key, std::string& out) const;
    // Points out at the member array or object.
    bool readArray(const char* key, const rapidjson::Value*& out) const;
    bool readObject(const char* key, const rapidjson::Value*& out) const;

    int getInt(const char* key, int fallback = 0) const;
    float getFloat(const char* key, float fallback = 0.0f) const;
    double getDouble(const char* key, double fallback = 0.0) const;
    bool getBool(const char* key, bool fallback = false) const;
    std::string getString(const char* key, const std::string& fallback = std::string()) const;
    // The member array or object; null when absent or bad.
    const rapidjson::Value* getArray(const char* key) const;
    const rapidjson::Value* getObject(const char* key) const;

    // A field the caller checks itself (a pair, a colour, a name from a list) is not `expected`.
    // Always false.
    bool badField(const char* key, const std::string& expected) const;
    // Any other fault of this object, at its place. Always false.
    bool fault(const std::string& what) const;

private:
    JsonFieldReader& reader_;
    const rapidjson::Value& object_;
    std::string where_;
};

}  // namespace engine
