#pragma once

#include <cstddef>
#include <string>

#include "engine/storage/PlistValue.h"

namespace engine {

// Recursive-descent parser behind PlistReader. Every read is bounds-checked and nesting is
// limited, so hostile or truncated files end in an error, never in a crash. The first error is
// kept with its line number.
class PlistParser {
public:
    static constexpr int kMaxDepth = 256;

    explicit PlistParser(const std::string& xml) : xml_(xml) {}

    // Parses the whole document into `out`. An empty <plist/> succeeds with a None value.
    bool parseDocument(PlistValue& out);

    const std::string& error() const { return error_; }
    int errorLine() const;

private:
    struct Tag {
        std::string name;
        bool closing = false;
        bool selfClosing = false;
    };

    bool atEnd() const { return pos_ >= xml_.size(); }
    char peek() const { return atEnd() ? '\0' : xml_[pos_]; }
    bool startsWith(const char* text) const;
    bool fail(const std::string& message);

    void skipWhitespace();
    bool skipMisc();  // whitespace, comments, processing instructions
    bool skipPast(const char* terminator, const char* what);
    bool skipDoctype();
    bool skipProlog();

    bool readName(std::string& name);
    bool readTag(Tag& tag);
    bool expectClosing(const std::string& name);

    bool parseValue(PlistValue& out, int depth);
    bool parseElement(const Tag& tag, PlistValue& out, int depth);
    bool parseDictBody(PlistValue& out, int depth);
    bool parseArrayBody(PlistValue& out, int depth);
    bool readText(const std::string& element, std::string& text);
    bool readEntity(std::string& text);

    const std::string& xml_;
    size_t pos_ = 0;
    std::string error_;
    size_t errorPos_ = 0;
};

}  // namespace engine
