/*
 * Reads the text list of animation files into specs, one per file, each holding its armatures.
 * load fetches the text and parse does the work line by line, attaching an armature to the file
 * line last seen. It is all or nothing: the first mistake empties the list and is reported as
 * "name:line: reason". Parameters stay text until number() is asked for one.
 */
#include "tools/anim/AnimationList.h"

#include <cstdlib>
#include <fstream>
#include <sstream>

namespace anim {

std::string ArmatureSpec::param(const std::string& key, const std::string& fallback) const {
    auto it = params.find(key);
    return it == params.end() ? fallback : it->second;
}

// The whole value has to be a number: "1.5" gives 1.5, while "12px" quietly gives the fallback.
double ArmatureSpec::number(const std::string& key, double fallback) const {
    auto it = params.find(key);
    if (it == params.end())
        return fallback;
    char* end = nullptr;
    double value = std::strtod(it->second.c_str(), &end);
    return end && *end == '\0' ? value : fallback;
}

// An unreadable file returns before parse, so a list loaded earlier is still there after that
// failure.
bool AnimationList::load(const std::string& file, std::string& error) {
    std::ifstream in(file);
    if (!in) {
        error = "cannot read " + file;
        return false;
    }
    std::stringstream text;
    text << in.rdbuf();
    return parse(text.str(), file, error);
}

bool AnimationList::parse(const std::string& text, const std::string& fileName, std::string& error) {
    files_.clear();
    std::istringstream lines(text);
    std::string line;
    int number = 0;
    // Captures number by reference, so the message carries the line being read at the time of the
    // call. It returns false so that callers can return its result directly.
    auto fail = [&](const std::string& reason) {
        error = fileName + ":" + std::to_string(number) + ": " + reason;
        files_.clear();
        return false;
    };
    while (std::getline(lines, line)) {
        ++number;
        // Without a '#', find gives npos and substr keeps the whole line.
        line = line.substr(0, line.find('#'));
        std::istringstream words(line);
        std::string kind;
        if (!(words >> kind))
            continue;
        if (kind == "file") {
            AnimationFileSpec file;
            file.line = number;
            if (!(words >> file.path) || file.path.find(".ExportJson") == std::string::npos)
                return fail("a file line needs the path of an .ExportJson file");
            // Looks through the files read so far, before this one is added and would find itself.
            if (find(file.path))
                return fail("file " + file.path + " is listed twice");
            files_.push_back(file);
        } else if (kind == "armature") {
            if (files_.empty())
                return fail("an armature line before any file line");
            ArmatureSpec spec;
            spec.line = number;
            if (!(words >> spec.name >> spec.templateName))
                return fail("an armature line needs a name and a template");
            std::string word;
            while (words >> word) {
                // Splits at the first '=', so "a=b=c" is key "a" with value "b=c". "=x" is refused
                // for its empty key, and a repeated key keeps the last value.
                size_t eq = word.find('=');
                if (eq == std::string::npos || eq == 0)
                    return fail("parameter '" + word + "' is not key=value");
                spec.params[word.substr(0, eq)] = word.substr(eq + 1);
            }
            files_.back().armatures.push_back(spec);
        } else {
            return fail("unknown line kind '" + kind + "'");
        }
    }
    // Can only be checked once all lines are read. The line number is set back to the file's own
    // line, or the error would point at the end of the text.
    for (const AnimationFileSpec& file : files_) {
        if (file.armatures.empty()) {
            number = file.line;
            return fail("file " + file.path + " has no armature");
        }
    }
    return true;
}

// Returns null when the path is not listed. The pointer is into files_, so the next load or parse
// invalidates it.
const AnimationFileSpec* AnimationList::find(const std::string& path) const {
    for (const AnimationFileSpec& file : files_) {
        if (file.path == path)
            return &file;
    }
    return nullptr;
}

}  // namespace anim
