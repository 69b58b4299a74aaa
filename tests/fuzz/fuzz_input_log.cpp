// libFuzzer entry point for the replay input log (`bubble --replay FILE`): a log is a file from
// outside, so any bytes must parse or be refused with a reason, never crash. A log that parses
// must write back to a text that parses to the same log, and its header goes through the
// program's own header check and, when it carries a save, the save check of the import.
//   ./build-fuzz/tests/fuzz/fuzz_input_log -max_total_time=60 -dict=tests/fuzz/input_log.dict CORPUS_DIR
// (seeds in tests/fuzz/corpus/fuzz_input_log/: logs recorded by the program).
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>

#include "app/desktop/DesktopOptions.h"
#include "app/desktop/DesktopReplay.h"
#include "engine/input/InputLog.h"
#include "engine/storage/KeyValueStoreTransfer.h"

namespace {

bool sameBits(float a, float b) {
    return std::memcmp(&a, &b, sizeof a) == 0;
}

bool sameLog(const engine::InputLog& a, const engine::InputLog& b) {
    if (a.headers() != b.headers() || a.frames != b.frames || !sameBits(a.frameTime, b.frameTime) ||
        a.events.size() != b.events.size())
        return false;
    for (size_t i = 0; i < a.events.size(); ++i) {
        const engine::InputLogEvent& x = a.events[i];
        const engine::InputLogEvent& y = b.events[i];
        if (x.frame != y.frame || x.inFrame != y.inFrame || x.kind != y.kind || x.id != y.id ||
            !sameBits(x.x, y.x) || !sameBits(x.y, y.y))
            return false;
    }
    return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    engine::InputLog log;
    std::string error;
    if (!engine::InputLog::parse(text, log, error)) {
        if (error.empty())
            std::abort();  // a refusal always says why
        return 0;
    }
    if (log.frames > engine::InputLog::kMaxFrames)
        std::abort();
    engine::InputLog again;
    if (!engine::InputLog::parse(log.toText(), again, error) || !sameLog(log, again))
        std::abort();  // what the recorder writes must replay as the same run
    DesktopOptions options;
    std::string why;
    DesktopReplay::readHeader(log, options, why);
    if (log.hasHeader("save"))
        engine::KeyValueStoreTransfer::checkJson(log.header("save"), why);
    return 0;
}
