#pragma once

#include <string>

#include <rapidjson/document.h>

namespace engine {

// Parses JSON that must come back exactly as it was written: every valid number reads as its
// correctly rounded value (RapidJSON's own full-precision mode reads "0e40" as -2.4e229), text that
// is not valid UTF-8 is refused, and nesting costs no stack depth. For the save transfer, where a
// value read wrong is a value lost.
class StrictJsonParser {
public:
    // False with `error` ("not valid JSON at byte N: ...") when `text` is not valid JSON, not valid
    // UTF-8, or holds a number too large for a double; `document` is then unspecified.
    static bool parse(const std::string& text, rapidjson::Document& document, std::string& error);
};

}  // namespace engine
