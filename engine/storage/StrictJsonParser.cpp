#include "engine/storage/StrictJsonParser.h"

#include <rapidjson/error/en.h>
#include <rapidjson/memorystream.h>
#include <rapidjson/reader.h>

#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <system_error>

namespace engine {

namespace {

bool isIntegerText(const char* text, size_t length) {
    for (size_t i = 0; i < length; ++i) {
        if (text[i] == '.' || text[i] == 'e' || text[i] == 'E') {
            return false;
        }
    }
    return true;
}

// The power of ten of the number's leading digit, roughly: enough to tell a number too large for
// a double from one too small, which from_chars both report as out of range.
long decimalMagnitude(const char* text, size_t length) {
    size_t i = text[0] == '-' ? 1 : 0;
    long integerDigits = 0, zerosAfterPoint = 0;
    bool seenDigit = false;
    for (; i < length && text[i] != '.' && text[i] != 'e' && text[i] != 'E'; ++i) {
        if (text[i] != '0' || seenDigit) {
            seenDigit = true;
            ++integerDigits;
        }
    }
    if (i < length && text[i] == '.') {
        for (++i; i < length && text[i] >= '0' && text[i] <= '9'; ++i) {
            if (!seenDigit && text[i] == '0') {
                ++zerosAfterPoint;
            } else {
                seenDigit = true;
            }
        }
    }
    long exponent = 0;
    if (i < length) {  // 'e' or 'E'
        exponent = std::strtol(text + i + 1, nullptr, 10);  // saturates at LONG_MAX / LONG_MIN
        exponent = exponent > 100000 ? 100000 : exponent < -100000 ? -100000 : exponent;
    }
    return (integerDigits > 0 ? integerDigits - 1 : -(zerosAfterPoint + 1)) + exponent;
}

// The document's own SAX handler, except that numbers arrive as their text and are converted here.
class ExactNumbers {
public:
    explicit ExactNumbers(rapidjson::Document& document) : document_(document) {}

    bool Null() { return document_.Null(); }
    bool Bool(bool b) { return document_.Bool(b); }
    bool Int(int i) { return document_.Int(i); }
    bool Uint(unsigned u) { return document_.Uint(u); }
    bool Int64(int64_t i) { return document_.Int64(i); }
    bool Uint64(uint64_t u) { return document_.Uint64(u); }
    bool Double(double d) { return document_.Double(d); }
    bool String(const char* s, rapidjson::SizeType n, bool copy) { return document_.String(s, n, copy); }
    bool StartObject() { return document_.StartObject(); }
    bool Key(const char* s, rapidjson::SizeType n, bool copy) { return document_.Key(s, n, copy); }
    bool EndObject(rapidjson::SizeType members) { return document_.EndObject(members); }
    bool StartArray() { return document_.StartArray(); }
    bool EndArray(rapidjson::SizeType elements) { return document_.EndArray(elements); }

    // `text` is a number the reader has already found well formed.
    bool RawNumber(const char* text, rapidjson::SizeType length, bool) {
        const char* end = text + length;
        if (isIntegerText(text, length)) {
            int64_t whole = 0;
            if (std::from_chars(text, end, whole).ec == std::errc()) {
                return document_.Int64(whole);
            }
            uint64_t positive = 0;
            if (std::from_chars(text, end, positive).ec == std::errc()) {
                return document_.Uint64(positive);
            }
        }
        double value = 0.0;
        const std::from_chars_result read = std::from_chars(text, end, value);
        if (read.ec == std::errc::result_out_of_range) {
            if (decimalMagnitude(text, length) > 0) {
                tooLarge_ = true;
                return false;
            }
            value = text[0] == '-' ? -0.0 : 0.0;  // below the smallest double: rounds to zero
        } else if (read.ec != std::errc() || read.ptr != end) {
            return false;
        }
        return document_.Double(value);
    }

    bool tooLarge() const { return tooLarge_; }

private:
    rapidjson::Document& document_;
    bool tooLarge_ = false;
};

constexpr unsigned kFlags =
    rapidjson::kParseIterativeFlag | rapidjson::kParseValidateEncodingFlag | rapidjson::kParseNumbersAsStringsFlag;

// Feeds the reader's events into the document (RapidJSON's Populate protocol).
struct Generator {
    const std::string& text;
    rapidjson::Reader reader;
    bool tooLarge = false;

    bool operator()(rapidjson::Document& document) {
        ExactNumbers handler(document);
        rapidjson::MemoryStream bytes(text.data(), text.size());
        const bool parsed = reader.Parse<kFlags>(bytes, handler);
        tooLarge = handler.tooLarge();
        return parsed;
    }
};

}  // namespace

bool StrictJsonParser::parse(const std::string& text, rapidjson::Document& document, std::string& error) {
    Generator generator{text, {}, false};
    document.SetNull();
    document.Populate(generator);
    if (!generator.reader.HasParseError()) {
        return true;
    }
    error = "not valid JSON at byte " + std::to_string(generator.reader.GetErrorOffset()) + ": " +
            (generator.tooLarge ? "a number too large for a double"
                                : rapidjson::GetParseError_En(generator.reader.GetParseErrorCode()));
    return false;
}

}  // namespace engine
