/*
 * Turns the manifest's text into a list of entries and answers lookups on it. load reads the file
 * and hands its text to parse, which strips comments, splits each line into words and lets
 * parseLine check and fill one entry. The first bad line ends the run and empties the list, so a
 * partly read manifest is never kept. Lookups return pointers into that list, which are valid only
 * until the next parse or the manifest's end.
 */
#include "tools/assetlib/AssetManifest.h"

#include <cstdlib>
#include <set>
#include <sstream>

#include "tools/assetlib/SourceText.h"

namespace assets {

// The fallback stands in only for an absent key; "key=" yields an empty string.
std::string AssetEntry::param(const std::string& key, const std::string& fallback) const {
    auto it = params.find(key);
    return it == params.end() ? fallback : it->second;
}

double AssetEntry::number(const std::string& key, double fallback) const {
    auto it = params.find(key);
    if (it == params.end())
        return fallback;
    char* end = nullptr;
    double value = std::strtod(it->second.c_str(), &end);
    // Text that doesn't start with a number gives the fallback, but trailing characters are
    // ignored: "12px" reads as 12.
    return end == it->second.c_str() ? fallback : value;
}

namespace {

bool parsePositive(const std::string& text, int& out) {
    char* end = nullptr;
    long value = std::strtol(text.c_str(), &end, 10);
    // The whole word must be a number from 1 to 8192, so "64px", "0" and "8193" fail. A number too
    // large for long is clamped by strtol and fails the upper limit too.
    if (end == text.c_str() || *end != '\0' || value <= 0 || value > 8192)
        return false;
    out = static_cast<int>(value);
    return true;
}

bool parseParams(const std::vector<std::string>& words, size_t first, AssetEntry& entry) {
    for (size_t i = first; i < words.size(); ++i) {
        size_t eq = words[i].find('=');
        if (eq == std::string::npos || eq == 0)
            return false;
        // Splits at the first '=', so "a=b=c" stores "b=c" under "a". A repeated key keeps its
        // last value.
        entry.params[words[i].substr(0, eq)] = words[i].substr(eq + 1);
    }
    return true;
}

// Fills `entry` from one non-empty line; returns the reason when the line is malformed.
std::string parseLine(const std::vector<std::string>& words, AssetEntry& entry) {
    const std::string& kind = words[0];
    if (words.size() < 2)
        return "missing path";
    entry.path = words[1];
    // gen_art appends this path to its output folder, and joining an absolute path would replace
    // that folder. Two dots are refused anywhere, even within a name such as "a..b.png".
    if (entry.path.front() == '/' || entry.path.find("..") != std::string::npos)
        return "path must stay inside the resource tree";
    if (kind == "picture") {
        entry.kind = AssetEntry::Kind::Picture;
        if (words.size() < 5)
            return "picture needs <path> <width> <height> <recipe>";
        if (!parsePositive(words[2], entry.width) || !parsePositive(words[3], entry.height))
            return "bad picture size";
        entry.recipe = words[4];
        if (!parseParams(words, 5, entry))
            return "expected key=value";
    } else if (kind == "sound") {
        entry.kind = AssetEntry::Kind::Sound;
        if (words.size() < 3)
            return "sound needs <path> <recipe>";
        entry.recipe = words[2];
        if (!parseParams(words, 3, entry))
            return "expected key=value";
    } else if (kind == "font") {
        entry.kind = AssetEntry::Kind::Font;
        if (!parseParams(words, 2, entry))
            return "expected key=value";
        if (entry.param("source").empty())
            return "font needs source=<file>";
    } else {
        return "unknown kind '" + kind + "'";
    }
    return "";
}

}  // namespace

// If reading fails, parse isn't run and the earlier entries remain.
bool AssetManifest::load(const std::string& file, std::string& error) {
    std::string text;
    return readSourceFile(file, text, error) && parse(text, file, error);
}

bool AssetManifest::parse(const std::string& text, const std::string& fileName, std::string& error) {
    entries_.clear();
    std::set<std::string> seen;
    std::istringstream in(text);
    std::string line;
    int number = 0;
    while (std::getline(in, line)) {
        ++number;
        size_t hash = line.find('#');
        // Cuts at any '#', even inside a value: "fill=#fff" is read as "fill=".
        if (hash != std::string::npos)
            line.erase(hash);
        std::vector<std::string> words = splitWords(line);
        if (words.empty())
            continue;
        AssetEntry entry;
        entry.line = number;
        std::string reason = parseLine(words, entry);
        // Paths must be unique across all kinds, which is why find can stop at its first match.
        if (reason.empty() && !seen.insert(entry.path).second)
            reason = "duplicate path " + entry.path;
        if (!reason.empty()) {
            error = fileName + ":" + std::to_string(number) + ": " + reason;
            entries_.clear();
            return false;
        }
        entries_.push_back(std::move(entry));
    }
    return true;
}

const AssetEntry* AssetManifest::find(const std::string& path) const {
    for (const AssetEntry& entry : entries_)
        if (entry.path == path)
            return &entry;
    return nullptr;
}

// Keeps the manifest's order; the result is empty if no entry has this kind.
std::vector<const AssetEntry*> AssetManifest::ofKind(AssetEntry::Kind kind) const {
    std::vector<const AssetEntry*> out;
    for (const AssetEntry& entry : entries_)
        if (entry.kind == kind)
            out.push_back(&entry);
    return out;
}

}  // namespace assets
