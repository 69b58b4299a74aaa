/*
 * Turns the text of an XML property list into a tree of PlistValue nodes by walking one cursor,
 * pos_, forward through the text. parseDocument skips the prolog and reads the root tag, then
 * parseElement either builds a leaf through readText or hands over to a dict or array body, which
 * calls parseValue for its children. Each parsing step leaves pos_ just past what it consumed, and
 * the next step relies on that. Failures travel up as false, while error_ and errorPos_ keep what
 * went wrong first. A parser object serves one document, because neither pos_ nor the error is
 * reset.
 */
#include "engine/storage/PlistParser.h"

#include <algorithm>
#include <cstring>

namespace engine {

namespace {

bool isSpace(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\r';
}

bool isNameChar(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' ||
           c == ':' || c == '-' || c == '.';
}

// Strips only the four characters isSpace knows. Text made of nothing else gives an empty string,
// since first stops at last.
std::string trimmed(const std::string& text) {
    size_t first = 0;
    size_t last = text.size();
    while (first < last && isSpace(text[first])) {
        ++first;
    }
    while (last > first && isSpace(text[last - 1])) {
        --last;
    }
    return text.substr(first, last - first);
}

// Writes a code point as one to four UTF-8 bytes: the lead byte carries the top bits and each
// following byte six more. For 0xE9, code >> 6 is 3 and the low six bits are 0x29, giving 0xC3
// 0xA9. The caller must have checked the range, as parseCodePoint does.
void appendUtf8(std::string& text, unsigned long code) {
    if (code < 0x80) {
        text += static_cast<char>(code);
    } else if (code < 0x800) {
        text += static_cast<char>(0xC0 | (code >> 6));
        text += static_cast<char>(0x80 | (code & 0x3F));
    } else if (code < 0x10000) {
        text += static_cast<char>(0xE0 | (code >> 12));
        text += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
        text += static_cast<char>(0x80 | (code & 0x3F));
    } else {
        text += static_cast<char>(0xF0 | (code >> 18));
        text += static_cast<char>(0x80 | ((code >> 12) & 0x3F));
        text += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
        text += static_cast<char>(0x80 | (code & 0x3F));
    }
}

// Parses the digits of a character reference; false for empty, non-digit or out-of-range input.
bool parseCodePoint(const std::string& digits, int base, unsigned long& code) {
    // Eight hex digits reach at most 0xFFFFFFFF, which fits even a 32-bit unsigned long, so the
    // sum below cannot overflow.
    if (digits.empty() || digits.size() > 8) {
        return false;
    }
    code = 0;
    for (char c : digits) {
        int digit;
        if (c >= '0' && c <= '9') {
            digit = c - '0';
        } else if (base == 16 && c >= 'a' && c <= 'f') {
            digit = c - 'a' + 10;
        } else if (base == 16 && c >= 'A' && c <= 'F') {
            digit = c - 'A' + 10;
        } else {
            return false;
        }
        code = code * base + digit;
    }
    // Surrogates are halves of UTF-16 pairs, not characters, and have no valid UTF-8 form. Zero is
    // refused as well, so a reference cannot put a NUL into the text.
    bool surrogate = code >= 0xD800 && code <= 0xDFFF;
    return code != 0 && code <= 0x10FFFF && !surrogate;
}

}  // namespace

// Counts the newlines before the recorded position, so the first line is 1. The line is worked out
// only when asked for, which spares the parser from counting while it reads.
int PlistParser::errorLine() const {
    size_t end = std::min(errorPos_, xml_.size());
    return 1 + static_cast<int>(std::count(xml_.begin(), xml_.begin() + end, '\n'));
}

bool PlistParser::startsWith(const char* text) const {
    size_t length = std::strlen(text);
    // The remaining length is checked first because compare throws when pos_ lies beyond the end.
    // The min keeps the unsigned subtraction from wrapping around.
    return xml_.size() - std::min(pos_, xml_.size()) >= length && xml_.compare(pos_, length, text) == 0;
}

bool PlistParser::fail(const std::string& message) {
    // Only the first failure is stored, with the cursor where it happened, so a later message from
    // an outer level cannot hide the cause. Returning false lets callers write "return fail(...)".
    if (error_.empty()) {
        error_ = message;
        errorPos_ = pos_;
    }
    return false;
}

void PlistParser::skipWhitespace() {
    while (!atEnd() && isSpace(xml_[pos_])) {
        ++pos_;
    }
}

// Moves the cursor behind the next terminator. If there is none the cursor stays put, so the
// reported line is where the unclosed construct starts, not the end of the text.
bool PlistParser::skipPast(const char* terminator, const char* what) {
    size_t end = xml_.find(terminator, pos_);
    if (end == std::string::npos) {
        return fail(std::string("unclosed ") + what);
    }
    pos_ = end + std::strlen(terminator);
    return true;
}

bool PlistParser::skipMisc() {
    for (;;) {
        skipWhitespace();
        if (startsWith("<!--")) {
            // The opening is stepped over before the search; otherwise the dashes of "<!-->" would
            // count as both start and end of the comment.
            pos_ += 4;
            if (!skipPast("-->", "comment")) {
                return false;
            }
        } else if (startsWith("<?")) {
            pos_ += 2;
            if (!skipPast("?>", "processing instruction")) {
                return false;
            }
        } else {
            return true;
        }
    }
}

// <!DOCTYPE ...> may carry quoted identifiers and an internal subset in brackets.
bool PlistParser::skipDoctype() {
    pos_ += std::strlen("<!DOCTYPE");
    char quote = '\0';
    // Declarations in the internal subset contain their own '>', so only one outside brackets and
    // quotes ends the DOCTYPE. In <!DOCTYPE a [<!ENTITY b "c">]> the first '>' is passed over
    // because brackets is 1.
    int brackets = 0;
    for (; !atEnd(); ++pos_) {
        char c = xml_[pos_];
        if (quote) {
            if (c == quote) {
                quote = '\0';
            }
        } else if (c == '"' || c == '\'') {
            quote = c;
        } else if (c == '[') {
            ++brackets;
        } else if (c == ']') {
            --brackets;
        } else if (c == '>' && brackets <= 0) {
            // The loop's own increment is skipped by the return, so the '>' is consumed here.
            ++pos_;
            return true;
        }
    }
    return fail("unclosed DOCTYPE");
}

bool PlistParser::skipProlog() {
    if (startsWith("\xEF\xBB\xBF")) {  // UTF-8 byte order mark
        pos_ += 3;
    }
    for (;;) {
        if (!skipMisc()) {
            return false;
        }
        if (!startsWith("<!DOCTYPE")) {
            return true;
        }
        if (!skipDoctype()) {
            return false;
        }
    }
}

bool PlistParser::readName(std::string& name) {
    size_t start = pos_;
    while (!atEnd() && isNameChar(xml_[pos_])) {
        ++pos_;
    }
    // An empty name must be an error: readTag would otherwise accept "<>" as an element.
    if (pos_ == start) {
        return fail("expected an element name");
    }
    name.assign(xml_, start, pos_ - start);
    return true;
}

// Reads "<name attr='v'>", "<name/>" or "</name>"; attributes are checked for form and ignored.
bool PlistParser::readTag(Tag& tag) {
    if (peek() != '<') {
        return fail("expected an element");
    }
    ++pos_;
    // Clears flags left from an earlier use, since the code below only ever sets them to true.
    tag = Tag();
    if (peek() == '/') {
        ++pos_;
        tag.closing = true;
    }
    if (!readName(tag.name)) {
        return false;
    }
    for (;;) {
        skipWhitespace();
        if (atEnd()) {
            return fail("unclosed tag <" + tag.name + ">");
        }
        if (peek() == '>') {
            ++pos_;
            return true;
        }
        // Tested before the attribute name is read, because '/' is not a name character and would
        // be reported as a missing name. A closing tag such as "</a/>" gets no such exit and is
        // refused below.
        if (!tag.closing && startsWith("/>")) {
            pos_ += 2;
            tag.selfClosing = true;
            return true;
        }
        if (tag.closing) {
            return fail("unexpected text in </" + tag.name + ">");
        }
        std::string attribute;
        if (!readName(attribute)) {
            return false;
        }
        skipWhitespace();
        if (peek() != '=') {
            return fail("attribute " + attribute + " without a value");
        }
        ++pos_;
        skipWhitespace();
        char quote = peek();
        if (quote != '"' && quote != '\'') {
            return fail("unquoted value of attribute " + attribute);
        }
        // The value ends at the same kind of quote that opened it, so the other kind, as well as
        // '>' and '/', may stand inside.
        size_t end = xml_.find(quote, pos_ + 1);
        if (end == std::string::npos) {
            return fail("unclosed value of attribute " + attribute);
        }
        pos_ = end + 1;
    }
}

// Consumes the next tag and accepts it only as the end of the named element. This is what catches
// crossed elements, such as an <array> closed by </dict>.
bool PlistParser::expectClosing(const std::string& name) {
    Tag tag;
    if (!readTag(tag)) {
        return false;
    }
    if (!tag.closing || tag.name != name) {
        return fail("expected </" + name + ">");
    }
    return true;
}

// On failure `out` may hold the part of the tree built so far, so callers should use it only when
// this returns true.
bool PlistParser::parseDocument(PlistValue& out) {
    out = PlistValue();
    if (!skipProlog()) {
        return false;
    }
    if (atEnd()) {
        return fail("empty document");
    }
    Tag root;
    if (!readTag(root)) {
        return false;
    }
    if (root.closing) {
        return fail("unexpected </" + root.name + ">");
    }
    // A root other than <plist> is itself the value. Its tag has already been read, so it goes
    // straight to parseElement rather than to parseValue, which would read another tag.
    if (root.name != "plist") {
        if (!parseElement(root, out, 0)) {
            return false;
        }
    } else if (!root.selfClosing) {
        if (!skipMisc()) {
            return false;
        }
        // With nothing between <plist> and </plist>, `out` stays None and the parse still
        // succeeds. A second value is refused by expectClosing below, because its tag is not
        // </plist>.
        if (!startsWith("</") && !parseValue(out, 0)) {
            return false;
        }
        if (!skipMisc() || !expectClosing("plist")) {
            return false;
        }
    }
    if (!skipMisc()) {
        return false;
    }
    if (!atEnd()) {
        return fail("content after the end of the document");
    }
    return true;
}

bool PlistParser::parseValue(PlistValue& out, int depth) {
    Tag tag;
    if (!readTag(tag)) {
        return false;
    }
    if (tag.closing) {
        return fail("unexpected </" + tag.name + ">");
    }
    return parseElement(tag, out, depth);
}

bool PlistParser::parseElement(const Tag& tag, PlistValue& out, int depth) {
    const std::string& name = tag.name;
    if (name == "dict" || name == "array") {
        // Bounds the recursion, and with it the stack. The root value has depth 0 and bodies pass
        // depth + 1 to their children, so 256 nested containers are accepted and the next one
        // fails. Leaves do not add a level.
        if (depth >= kMaxDepth) {
            return fail("nesting deeper than " + std::to_string(kMaxDepth) + " levels");
        }
        bool isDict = name == "dict";
        out = isDict ? PlistValue::makeDict() : PlistValue::makeArray();
        if (tag.selfClosing) {
            return true;
        }
        return isDict ? parseDictBody(out, depth + 1) : parseArrayBody(out, depth + 1);
    }
    if (name == "true" || name == "false") {
        // The long form <true></true> is accepted too, with at most whitespace inside. readText
        // must run even then, since it also consumes the closing tag.
        if (!tag.selfClosing) {
            std::string content;
            if (!readText(name, content)) {
                return false;
            }
            if (!trimmed(content).empty()) {
                return fail("text inside <" + name + ">");
            }
        }
        out = PlistValue::makeLeaf(name == "true" ? "1" : "0");
        return true;
    }
    bool isNumber = name == "integer" || name == "real";
    if (isNumber || name == "string" || name == "date" || name == "data") {
        std::string text;
        if (!tag.selfClosing && !readText(name, text)) {
            return false;
        }
        // Numbers lose the surrounding whitespace, so " 42 " becomes "42", but their digits are
        // not checked. Strings, dates and data keep their text as it stands, line breaks included.
        out = PlistValue::makeLeaf(isNumber ? trimmed(text) : std::move(text));
        return true;
    }
    return fail("unknown element <" + name + ">");
}

bool PlistParser::parseDictBody(PlistValue& out, int depth) {
    for (;;) {
        if (!skipMisc()) {
            return false;
        }
        // Caught here so that a truncated file names the open <dict> instead of failing in readTag
        // with a vaguer message.
        if (atEnd()) {
            return fail("unclosed <dict>");
        }
        if (startsWith("</")) {
            return expectClosing("dict");
        }
        Tag keyTag;
        if (!readTag(keyTag)) {
            return false;
        }
        if (keyTag.name != "key") {
            return fail("expected <key> in <dict>, found <" + keyTag.name + ">");
        }
        std::string key;
        // A self-closing <key/> has no closing tag to read and stands for the empty key.
        if (!keyTag.selfClosing && !readText("key", key)) {
            return false;
        }
        if (!skipMisc()) {
            return false;
        }
        // Without this check a key at the end of a dict would be reported as an unexpected closing
        // tag, without naming the key.
        if (atEnd() || startsWith("</")) {
            return fail("key \"" + key + "\" without a value");
        }
        PlistValue value;
        if (!parseValue(value, depth)) {
            return false;
        }
        // When a key is repeated the last value wins, while the key keeps its first place in the
        // order.
        out.setEntry(key, std::move(value));
    }
}

// The counterpart of parseDictBody without keys: values are appended until a closing tag, which
// must be </array>.
bool PlistParser::parseArrayBody(PlistValue& out, int depth) {
    for (;;) {
        if (!skipMisc()) {
            return false;
        }
        if (atEnd()) {
            return fail("unclosed <array>");
        }
        if (startsWith("</")) {
            return expectClosing("array");
        }
        PlistValue value;
        if (!parseValue(value, depth)) {
            return false;
        }
        out.append(std::move(value));
    }
}

// Character data up to </element>, with entities decoded; comments and CDATA sections allowed.
bool PlistParser::readText(const std::string& element, std::string& text) {
    text.clear();
    for (;;) {
        // Only '<' and '&' have a meaning in character data, so the run before them is copied in
        // one piece. Comments are dropped and the text around them joined: "a<!--x-->b" gives
        // "ab".
        size_t stop = xml_.find_first_of("<&", pos_);
        if (stop == std::string::npos) {
            pos_ = xml_.size();
            return fail("unclosed <" + element + ">");
        }
        text.append(xml_, pos_, stop - pos_);
        pos_ = stop;
        if (xml_[pos_] == '&') {
            if (!readEntity(text)) {
                return false;
            }
        } else if (startsWith("<!--")) {
            pos_ += 4;
            if (!skipPast("-->", "comment")) {
                return false;
            }
        } else if (startsWith("<![CDATA[")) {
            pos_ += 9;
            size_t end = xml_.find("]]>", pos_);
            if (end == std::string::npos) {
                return fail("unclosed CDATA section");
            }
            // CDATA is copied untouched, so "&amp;" inside it stays five characters.
            text.append(xml_, pos_, end - pos_);
            pos_ = end + 3;
        } else if (startsWith("</")) {
            // The closing tag is consumed here, which is why callers must not call this for a
            // self-closing element.
            return expectClosing(element);
        } else {
            return fail("element inside <" + element + ">");
        }
    }
}

bool PlistParser::readEntity(std::string& text) {
    size_t end = xml_.find(';', pos_);
    // The limit leaves room for the longest form accepted below, "#x" with eight digits, and keeps
    // a stray '&' from pairing with a ';' far down the text.
    if (end == std::string::npos || end - pos_ > 12) {
        return fail("unterminated entity");
    }
    std::string name = xml_.substr(pos_ + 1, end - pos_ - 1);
    static const struct {
        const char* name;
        char value;
    } kNamed[] = {{"lt", '<'}, {"gt", '>'}, {"amp", '&'}, {"quot", '"'}, {"apos", '\''}};
    for (const auto& entity : kNamed) {
        if (name == entity.name) {
            text += entity.value;
            pos_ = end + 1;
            return true;
        }
    }
    unsigned long code = 0;
    // The length test makes name[1] valid. "&#x;" passes it but leaves no digits, which
    // parseCodePoint refuses.
    bool numeric = name.size() > 1 && name[0] == '#';
    bool hex = numeric && (name[1] == 'x' || name[1] == 'X');
    if (!numeric || !parseCodePoint(name.substr(hex ? 2 : 1), hex ? 16 : 10, code)) {
        return fail("unknown entity &" + name + ";");
    }
    appendUtf8(text, code);
    pos_ = end + 1;
    return true;
}

}  // namespace engine
