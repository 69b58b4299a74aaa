/*
 * Feeds the text of level files to LevelLinter with the shipped tables, prints what it finds and
 * turns the error count into an exit status. Both entry points keep their own counters, which
 * print() raises and summary() reports.
 */
#include "app/desktop/DesktopLint.h"

#include <cstdio>
#include <fstream>
#include <sstream>
#include <vector>

#include "core/LevelLinter.h"
#include "data/LevelFileVersion.h"
#include "engine/storage/FileUtils.h"

namespace {

constexpr int kLintFailed = 2;

// Prints the findings; counts errors and warnings.
void print(const std::vector<LevelFinding>& findings, int& errors, int& warnings) {
    for (const LevelFinding& finding : findings) {
        std::printf("%s\n", finding.line().c_str());
        // The condition picks which counter goes up; neither is reset here, so counts add up over
        // several files.
        ++(finding.error ? errors : warnings);
    }
}

int summary(int files, int errors, int warnings) {
    std::printf("%d level file%s checked: %d error%s, %d warning%s\n", files, files == 1 ? "" : "s", errors,
                errors == 1 ? "" : "s", warnings, warnings == 1 ? "" : "s");
    return errors > 0 ? kLintFailed : 0;
}

std::string baseName(const std::string& path) {
    const size_t slash = path.find_last_of('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

}  // namespace

int DesktopLint::lintShippedLevels() {
    const LevelLinter linter(LevelLintTables::shipped());
    engine::FileUtils* files = engine::FileUtils::getInstance();
    int errors = 0, warnings = 0, level = 1;
    std::string text;
    for (; files->getFileData(LevelFileVersion::fileName(level), "rb", text) && !text.empty(); ++level)
        print(linter.lint(baseName(LevelFileVersion::fileName(level)), text), errors, warnings);
    // The loop leaves level one past the last file read, so 1 means none was found. That counts as
    // a failure; otherwise a wrong data folder would pass with zero errors.
    if (level == 1) {
        std::printf("error: no level file found (%s)\n", LevelFileVersion::fileName(1).c_str());
        return kLintFailed;
    }
    return summary(level - 1, errors, warnings);
}

int DesktopLint::lintFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        std::printf("error: %s: the file cannot be read\n", path.c_str());
        return kLintFailed;
    }
    std::stringstream text;
    text << in.rdbuf();
    int errors = 0, warnings = 0;
    print(LevelLinter(LevelLintTables::shipped()).lint(baseName(path), text.str()), errors, warnings);
    return summary(1, errors, warnings);
}
