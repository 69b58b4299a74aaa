// libFuzzer entry point for a level file ("EmigratedLeve/Level_N.json"), through the game's own
// loader and through the level linter (`bubble --lint-level FILE`): any bytes load or are
// refused, never a crash. The two must agree where it matters: a level the game refuses to start
// (one that could never end) is an error for the linter too.
//   ./build-fuzz/tests/fuzz/fuzz_level_file -max_total_time=60 -dict=tests/fuzz/level_file.dict CORPUS_DIR
// (seeds in tests/fuzz/corpus/fuzz_level_file/: shipped levels).
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "core/LevelLinter.h"
#include "data/CustomsJsonData.h"
#include "engine/core/Log.h"
#include "engine/storage/FileUtils.h"

#include "ScratchFolder.h"

namespace {

constexpr int kLevel = 1;

// The scratch folder, searched before the shipped data, so the level file
// is the input and every table the linter checks against is the game's own.
const std::string& levelFolder() {
    static bool made = false;
    const std::string& path = fuzzscratch::folder("fuzz_level_file");
    if (!made) {
        made = true;
        ::mkdir((path + "EmigratedLeve").c_str(), 0755);
        engine::setLogSink([](const std::string&) {});
        engine::FileUtils::getInstance()->setSearchPaths({path, BUBBLE_SOURCE_DIR "/Resources/"});
    }
    return path;
}

void writeLevel(const std::string& bytes) {
    const std::string path = levelFolder() + "EmigratedLeve/Level_" + std::to_string(kLevel) + ".json";
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    if (fd < 0 || ::write(fd, bytes.data(), bytes.size()) != static_cast<ssize_t>(bytes.size()))
        std::abort();
    ::close(fd);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string json(reinterpret_cast<const char*>(data), size);
    writeLevel(json);
    static const LevelLinter linter(LevelLintTables::shipped());
    CustomsJsonData::getInstance()->InitLveleData(kLevel);
    const bool unplayable = !CustomsJsonData::whyUnplayable(kLevel).empty();
    const std::vector<LevelFinding> findings = linter.lint("Level_1.json", json);
    if (unplayable && !LevelLinter::hasError(findings))
        std::abort();  // the linter passed a level the game will not start
    for (const LevelFinding& finding : findings)
        finding.line();
    return 0;
}
