#pragma once

#include <string>

#include <rapidjson/document.h>

namespace engine {

// What a reader does with a field that is present but unusable: of another JSON type, or a number
// that does not fit the field. An absent field is never a fault; the caller's value stays.
enum class BadField {
    // Log one line naming the file, the place and the field, and keep the caller's value. For
    // files where one odd field should not cost the rest (layouts: the screen still opens).
    KeepDefault,
    // Record the first fault as the reader's error and fail the read, so that the caller drops
    // the whole file (armatures: half an animation is worse than none).
    Reject,
    // Say nothing and keep the caller's value, which for game-data records is zero (0, 0.0, false,
    // ""). Any JSON number serves a number field: truncated toward zero for whole numbers and
    // clamped into the field's range. For the game's data files, which are trusted to be complete.
    Zero,
};

// The rule and the file one reading pass works under, and the first fault it met. Fields are
// read through JsonFields views over the file's objects; every view of one pass shares this.
class JsonFieldReader {
public:
    // `file` starts every log line, e.g. `layout "UI/a.json"`; it may be empty.
    explicit JsonFieldReader(BadField rule, std::string file = std::string());

    // Parses a whole text into `document`. The iterative parser accepts exactly what the default
    // one does but needs no stack depth, so a deeply nested file cannot overflow the stack. On a
    // syntax error `error`, when given, says where and what ("not valid JSON at offset 3: ...").
    static bool parse(const std::string& text, rapidjson::Document& document, std::string* error = nullptr);
    // Reads the file through FileUtils (mode "r") and parses it; a missing file parses as an empty
    // text, which is not valid JSON.
    static bool parseFile(const std::string& path, rapidjson::Document& document,
                          std::string* error = nullptr);

    BadField rule() const { return rule_; }
    const std::string& file() const { return file_; }
    // The first fault a Reject pass met, with its place; empty while none.
    const std::string& error() const { return error_; }
    bool failed() const { return !error_.empty(); }

    // A field `key` at `where` is not `expected` (e.g. "a number"); handled by the rule.
    // Always false, so that a read can `return badField(...)`.
    bool badField(const std::string& where, const char* key, const std::string& expected);
    // Any other fault the caller finds in the file ("is listed twice"), handled by the rule the same
    // way: logged, recorded or passed over. Always false.
    bool fault(const std::string& where, const std::string& what);

private:
    BadField rule_;
    std::string file_;
    std::string error_;
};

}  // namespace engine
