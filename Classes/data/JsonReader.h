#pragma once

#include <string>

#include <rapidjson/document.h>

// Type-checked reads of the game's JSON data files. A member that is missing or of another JSON
// type reads as 0, 0.0, "" or false, so a malformed file can never make a reader fail.
class JsonReader {
public:
    // Parses a whole file read through the engine's file access; a missing file parses as "".
    static void parseFile(const std::string& path, rapidjson::Document& doc);

    static const rapidjson::Value* member(const rapidjson::Value& object, const char* key);
    // Any JSON number, truncated toward zero and clamped to the int range.
    static int getInt(const rapidjson::Value& object, const char* key);
    static float getFloat(const rapidjson::Value& object, const char* key);
    static std::string getString(const rapidjson::Value& object, const char* key,
                                 const std::string& fallback = std::string());
    // True only for the literal true.
    static bool getBool(const rapidjson::Value& object, const char* key);
    // The member when it is an array, else null.
    static const rapidjson::Value* getArray(const rapidjson::Value& object, const char* key);
    // The member when it is an object, else null.
    static const rapidjson::Value* getObject(const rapidjson::Value& object, const char* key);

    static int toInt(const rapidjson::Value& value);
    static float toFloat(const rapidjson::Value& value);
};
