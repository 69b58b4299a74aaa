/*
 * Parses JSON text and applies one fault rule to a whole reading pass. badField words a complaint
 * about a field and hands it to fault, which logs it, records it or passes over it. Only a Reject
 * pass sets the error, so failed() stays false under the other rules.
 */
#include "engine/storage/JsonFieldReader.h"

#include <rapidjson/error/en.h>

#include <utility>

#include "engine/core/Log.h"
#include "engine/storage/FileUtils.h"

namespace engine {

JsonFieldReader::JsonFieldReader(BadField rule, std::string file) : rule_(rule), file_(std::move(file)) {}

bool JsonFieldReader::parse(const std::string& text, rapidjson::Document& document, std::string* error) {
    document.Parse<rapidjson::kParseIterativeFlag>(text.c_str(), text.size());
    if (!document.HasParseError())
        return true;
    if (error)
        *error = "not valid JSON at offset " + std::to_string(document.GetErrorOffset()) + ": " +
                 rapidjson::GetParseError_En(document.GetParseError());
    return false;
}

bool JsonFieldReader::parseFile(const std::string& path, rapidjson::Document& document, std::string* error) {
    std::string text;
    // The result is not checked: a failed read leaves text empty, and parse then reports that as a
    // syntax error.
    FileUtils::getInstance()->getFileData(path, "r", text);
    return parse(text, document, error);
}

bool JsonFieldReader::badField(const std::string& where, const char* key, const std::string& expected) {
    std::string field = std::string("\"") + key + "\"";
    switch (rule_) {
        case BadField::KeepDefault:
            // With where "button 2" and key "x", the logged text reads: button 2: "x" should be a
            // number; ignored.
            return fault(where, field + " should be " + expected + "; ignored");
        case BadField::Reject:
            return fault(where, field + " must be " + expected);
        case BadField::Zero:
            break;
    }
    return false;
}

bool JsonFieldReader::fault(const std::string& where, const std::string& what) {
    std::string placed = where.empty() ? what : where + ": " + what;
    switch (rule_) {
        case BadField::KeepDefault:
            // The message is passed as an argument to "%s" because names taken from the file may
            // contain percent signs.
            if (file_.empty())
                log("%s", placed.c_str());
            else
                log("%s: %s", file_.c_str(), placed.c_str());
            break;
        case BadField::Reject:
            // Later faults are dropped, so the error keeps naming the earliest one.
            if (error_.empty())
                error_ = placed;
            break;
        case BadField::Zero:
            break;
    }
    return false;
}

}  // namespace engine
