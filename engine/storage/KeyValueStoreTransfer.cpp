/*
 * Turns a store into JSON text and JSON text back into a store, with formName supplying the type
 * names for both directions. Export walks keysWithTypes() and writes each value through the getter
 * of its own type. Import goes through two stages: readAll parses the text and turns it into a
 * list of Imported records, and only a complete list reaches replaceAll, where setValue hands each
 * record to the matching setter. The checking entry points run that first stage alone and throw
 * the list away, so a check and an import accept the same texts. Errors travel upward as text, and
 * the functions that take a file add its name.
 */
#include "engine/storage/KeyValueStoreTransfer.h"

#include <rapidjson/document.h>
#include <rapidjson/stringbuffer.h>
#include <rapidjson/writer.h>

#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <set>
#include <sstream>
#include <vector>

#include "engine/storage/StrictJsonParser.h"

namespace engine {

namespace {

using ValueType = KeyValueStore::ValueType;

// A type without a case here would be written as "string", so a new ValueType needs its own name
// here and a place in the list in typeFromFormName.
const char* formName(ValueType type) {
    switch (type) {
        case ValueType::Bool:
            return "bool";
        case ValueType::Integer:
            return "int";
        case ValueType::Float:
            return "float";
        case ValueType::Double:
            return "double";
        case ValueType::String:
            break;
    }
    return "string";
}

// Finds the type by comparing with what formName writes, so the two directions cannot drift apart.
// The match is exact and case-sensitive, and out is left untouched when nothing matches.
bool typeFromFormName(const std::string& name, ValueType& out) {
    for (ValueType type :
         {ValueType::Bool, ValueType::Integer, ValueType::Float, ValueType::Double, ValueType::String}) {
        if (name == formName(type)) {
            out = type;
            return true;
        }
    }
    return false;
}

// A JSON string literal, escaped; the bytes of the text are kept as they are.
std::string quoted(const std::string& text) {
    rapidjson::StringBuffer buffer;
    rapidjson::Writer<rapidjson::StringBuffer> writer(buffer);
    writer.String(text.data(), static_cast<rapidjson::SizeType>(text.size()));
    return buffer.GetString();
}

// Shortest-enough digits that read back to the same bits, or a string for what JSON has no number for.
std::string numberText(double value, int digits) {
    if (std::isnan(value)) {
        return "\"nan\"";
    }
    if (std::isinf(value)) {
        return value > 0 ? "\"inf\"" : "\"-inf\"";
    }
    // Both zeros compare equal to 0.0, so the sign bit is what tells them apart; %g alone would
    // print "-0".
    if (value == 0.0 && std::signbit(value)) {
        return "-0.0";  // JSON readers take a bare -0 as the integer 0
    }
    char buffer[40];
    std::snprintf(buffer, sizeof buffer, "%.*g", digits, value);
    return buffer;
}

// Expects a key and type taken from keysWithTypes(), so the getter matches the stored type and its
// default does not come into play. Nine significant digits identify every float and seventeen
// every double: 0.1 is written as 0.100000001 from a float and as 0.10000000000000001 from a
// double.
std::string valueText(const KeyValueStore& store, const std::string& key, ValueType type) {
    switch (type) {
        case ValueType::Bool:
            return store.getBoolForKey(key) ? "true" : "false";
        case ValueType::Integer:
            return std::to_string(store.getIntegerForKey(key));
        case ValueType::Float:
            return numberText(store.getFloatForKey(key), 9);
        case ValueType::Double:
            return numberText(store.getDoubleForKey(key), 17);
        case ValueType::String:
            break;
    }
    return quoted(store.getStringForKey(key));
}

// One key's value, checked and converted, waiting to be set.
struct Imported {
    std::string key;
    ValueType type = ValueType::String;
    // Which of these fields counts depends on type: boolean for Bool, integer for Integer, number
    // for both Float and Double, text for String. The others keep their defaults.
    bool boolean = false;
    int integer = 0;
    double number = 0.0;
    std::string text;
};

// A scalar as compact JSON, cut short where it would swamp the message; a container by its kind
// only (describing its contents would recurse as deep as a hostile file nests).
std::string describe(const rapidjson::Value& value) {
    if (value.IsArray()) {
        return "an array";
    }
    if (value.IsObject()) {
        return "an object";
    }
    rapidjson::StringBuffer buffer;
    rapidjson::Writer<rapidjson::StringBuffer> writer(buffer);
    value.Accept(writer);
    std::string text = buffer.GetString();
    // 40 bytes are shown whole; 41 or more become the first 37 plus three dots, so the result
    // stays within 40.
    return text.size() > 40 ? text.substr(0, 37) + "..." : text;
}

// A number, or one of the strings that stand for the values JSON numbers cannot hold.
bool readNumber(const rapidjson::Value& value, double& out) {
    // Whole numbers are accepted too, which lets {"float": 50} be read back as 50.0.
    if (value.IsNumber()) {
        out = value.GetDouble();
        return true;
    }
    if (!value.IsString()) {
        return false;
    }
    const std::string text(value.GetString(), value.GetStringLength());
    if (text == "nan") {
        out = std::nan("");
    } else if (text == "inf" || text == "-inf") {
        out = text == "inf" ? HUGE_VAL : -HUGE_VAL;
    } else {
        return false;
    }
    return true;
}

// Any double at or past this rounds to infinity as a float.
constexpr double kFloatOverflow = 0x1.ffffffp+127;

// Reads one {"type": value} object into out. The form name picks the type first, and that type
// then decides which JSON values are acceptable. On false, error starts with the quoted key and
// out may be partly filled, so the caller must drop it.
bool readForm(const std::string& key, const rapidjson::Value& form, Imported& out, std::string& error) {
    const std::string where = quoted(key) + ": ";
    // The order matters: MemberCount may be called only on an object, and exactly one member is
    // what makes MemberBegin valid to dereference below.
    if (!form.IsObject() || form.MemberCount() != 1) {
        error = where + "wants one value form such as {\"int\": 4}, found " +
                (form.IsObject() ? std::to_string(form.MemberCount()) + " members" : describe(form));
        return false;
    }
    const auto& member = *form.MemberBegin();
    const std::string name(member.name.GetString(), member.name.GetStringLength());
    const rapidjson::Value& value = member.value;
    out.key = key;
    if (!typeFromFormName(name, out.type)) {
        error = where + "unknown value form " + quoted(name) + " (known: bool, int, float, double, string)";
        return false;
    }
    bool ok = true;
    const char* wanted = "";
    switch (out.type) {
        case ValueType::Bool:
            ok = value.IsBool();
            wanted = "true or false";
            // RapidJSON getters require the matching type, so the value is fetched only after the
            // type test has passed; the integer and string cases do the same.
            out.boolean = ok && value.GetBool();
            break;
        case ValueType::Integer:
            // IsInt holds only for numbers that fit 32 bits, so 2147483648 is refused rather than
            // wrapped.
            ok = value.IsInt();
            wanted = "a whole number from -2147483648 to 2147483647";
            out.integer = ok ? value.GetInt() : 0;
            break;
        case ValueType::Float:
            // Only finite numbers are held to the float range: 1e39 is refused because it would
            // silently turn into infinity, while the string "inf" passes because infinity was
            // asked for.
            ok = readNumber(value, out.number) &&
                 !(std::fabs(out.number) >= kFloatOverflow && std::isfinite(out.number));
            wanted = "a number within the float range, or \"inf\", \"-inf\", \"nan\"";
            break;
        case ValueType::Double:
            ok = readNumber(value, out.number);
            wanted = "a number, or \"inf\", \"-inf\", \"nan\"";
            break;
        case ValueType::String:
            ok = value.IsString();
            wanted = "a string";
            if (ok) {
                out.text.assign(value.GetString(), value.GetStringLength());
            }
            break;
    }
    if (!ok) {
        // For {"UNLOCK_LEVEL": {"int": 4.5}} this reads: "UNLOCK_LEVEL": "int" wants a whole
        // number from -2147483648 to 2147483647, found 4.5.
        error = where + quoted(name) + " wants " + wanted + ", found " + describe(value);
    }
    return ok;
}

std::string tooLargeMessage() {
    return "larger than " + std::to_string(KeyValueStoreTransfer::kMaxImportBytes / 1024) +
           " KiB, far more than any save holds";
}

// Every member of the top-level object, checked; nothing is set until all of them pass.
bool readAll(const std::string& json, std::vector<Imported>& out, std::string& error) {
    // Tested here as well as in readImportText, because importJson and checkJson receive text that
    // did not have to come from a file.
    if (json.size() > KeyValueStoreTransfer::kMaxImportBytes) {
        error = tooLargeMessage();
        return false;
    }
    rapidjson::Document document;
    // Exact numbers, valid UTF-8 only, and no recursion: a file nested a million deep must not
    // exhaust the stack.
    if (!StrictJsonParser::parse(json, document, error)) {
        return false;
    }
    if (!document.IsObject()) {
        error = "the file holds " + describe(document) + ", not a JSON object of saved values";
        return false;
    }
    std::set<std::string> seen;
    for (const auto& member : document.GetObject()) {
        const std::string key(member.name.GetString(), member.name.GetStringLength());
        // RapidJSON keeps repeated members side by side, so without this set the last one would
        // quietly win when the values are stored.
        if (!seen.insert(key).second) {
            error = quoted(key) + " appears twice";
            return false;
        }
        Imported value;
        // The first bad member ends the reading. Records gathered so far stay in out, which the
        // callers discard on false.
        if (!readForm(key, member.value, value, error)) {
            return false;
        }
        out.push_back(std::move(value));
    }
    return true;
}

void setValue(KeyValueStore& store, const Imported& value) {
    switch (value.type) {
        case ValueType::Bool:
            store.setBoolForKey(value.key, value.boolean);
            break;
        case ValueType::Integer:
            store.setIntegerForKey(value.key, value.integer);
            break;
        case ValueType::Float:
            // The narrowing stays in range because readForm has already refused finite numbers
            // that would overflow a float.
            store.setFloatForKey(value.key, static_cast<float>(value.number));
            break;
        case ValueType::Double:
            store.setDoubleForKey(value.key, value.number);
            break;
        case ValueType::String:
            store.setStringForKey(value.key, value.text);
            break;
    }
}

// False with `error` when the file cannot be read or is too large to be a save; its size is
// checked before it is read, so a huge file costs no memory.
bool readImportText(const std::string& file, std::string& out, std::string& error) {
    // Opening at the end makes tellg() report the file's size; the seekg(0) further down goes back
    // to the start before reading.
    std::ifstream in(file, std::ios::binary | std::ios::ate);
    if (!in) {
        error = "cannot read " + file + ": " + std::strerror(errno);
        return false;
    }
    const std::streamoff size = in.tellg();
    if (size > static_cast<std::streamoff>(KeyValueStoreTransfer::kMaxImportBytes)) {
        error = file + ": " + tooLargeMessage();
        return false;
    }
    in.seekg(0);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    out = bytes.str();
    if (in.bad()) {
        error = "cannot read " + file + ": " + std::strerror(errno);
        return false;
    }
    return true;
}

}  // namespace

std::string KeyValueStoreTransfer::exportJson(const KeyValueStore& store) {
    std::string json = "{";
    // The separator goes before each entry and turns into a comma after the first, so no comma
    // trails the last one. An empty store gives "{}" and a line break.
    const char* separator = "\n";
    for (const auto& [key, type] : store.keysWithTypes()) {
        json += separator;
        json += "  " + quoted(key) + ": {\"" + formName(type) + "\": " + valueText(store, key, type) + "}";
        separator = ",\n";
    }
    return json + (store.keysWithTypes().empty() ? "}\n" : "\n}\n");
}

KeyValueStoreTransfer::Result KeyValueStoreTransfer::importJson(KeyValueStore& store, const std::string& json,
                                                                std::string& error) {
    std::vector<Imported> values;
    // The text is judged before the store's mode, so a bad text is reported as InvalidFile even
    // when the store could not be written anyway.
    if (!readAll(json, values, error)) {
        return Result::InvalidFile;
    }
    if (store.mode() != KeyValueStore::Mode::ReadWrite) {
        error = "the save " + store.path() + " cannot be written";
        return Result::Failed;
    }
    // Capturing by reference is enough because the function is run during replaceAll, while values
    // is still alive.
    bool saved = store.replaceAll([&store, &values] {
        for (const Imported& value : values) {
            setValue(store, value);
        }
    });
    if (!saved) {
        error = "saving " + store.path() + " failed; it is unchanged";
        return Result::Failed;
    }
    return Result::Done;
}

KeyValueStoreTransfer::Result KeyValueStoreTransfer::exportToFile(const KeyValueStore& store,
                                                                  const std::string& file,
                                                                  std::string& error) {
    // In both cases the store did not start from the saved values, so exporting it could replace a
    // good earlier backup with an almost empty one. A ReadOnly store passes, since its file was
    // read.
    if (store.mode() == KeyValueStore::Mode::MemoryOnly || store.movedAside()) {
        error = "the save " + store.path() + " cannot be read; nothing exported";
        return Result::Failed;
    }
    const std::string json = exportJson(store);
    const std::string partial = file + ".partial";
    {
        std::ofstream out(partial, std::ios::binary | std::ios::trunc);
        out.write(json.data(), static_cast<std::streamsize>(json.size()));
        // Buffered bytes may reach the disk only on closing, so the stream is closed before it is
        // tested. That one test covers a failed open, write or close.
        out.close();
        if (!out) {
            // The message is built before the partial file is removed, because remove may change
            // errno.
            error = "cannot write " + partial + ": " + std::strerror(errno);
            std::remove(partial.c_str());
            return Result::Failed;
        }
    }
    if (std::rename(partial.c_str(), file.c_str()) != 0) {
        error = "cannot replace " + file + ": " + std::strerror(errno);
        std::remove(partial.c_str());
        return Result::Failed;
    }
    return Result::Done;
}

KeyValueStoreTransfer::Result KeyValueStoreTransfer::readImportFile(const std::string& file, std::string& json,
                                                                    std::string& error) {
    return readImportText(file, json, error) ? Result::Done : Result::InvalidFile;
}

KeyValueStoreTransfer::Result KeyValueStoreTransfer::checkJson(const std::string& json, std::string& error) {
    std::vector<Imported> values;
    return readAll(json, values, error) ? Result::Done : Result::InvalidFile;
}

KeyValueStoreTransfer::Result KeyValueStoreTransfer::checkFile(const std::string& file, std::string& error) {
    std::string json;
    if (!readImportText(file, json, error)) {
        return Result::InvalidFile;
    }
    if (checkJson(json, error) != Result::Done) {
        // checkJson knows nothing of the file, so its name is added here; messages from
        // readImportText already carry it.
        error = file + ": " + error;
        return Result::InvalidFile;
    }
    return Result::Done;
}

KeyValueStoreTransfer::Result KeyValueStoreTransfer::importFromFile(KeyValueStore& store,
                                                                    const std::string& file,
                                                                    std::string& error) {
    std::string json;
    if (!readImportText(file, json, error)) {
        return Result::InvalidFile;
    }
    Result result = importJson(store, json, error);
    // Only faults in the text get the file's name. A Failed result concerns the store, and its
    // message already names the store's path.
    if (result == Result::InvalidFile) {
        error = file + ": " + error;
    }
    return result;
}

}  // namespace engine
