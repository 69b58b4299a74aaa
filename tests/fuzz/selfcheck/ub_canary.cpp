// Proof that the fuzz build stops on undefined behaviour (tools/run-fuzzers.sh --self-check):
// every input parses a fixed JSON document, which makes RapidJSON's internal stack do its known
// null-pointer arithmetic (excused by the sanitizer ignore list, so the run goes on), and an input
// that starts with "ub" does the same arithmetic here (not excused: the fuzzer must stop and save
// that input). Not one of the fuzz targets: it is built only by the self-check.
#include <cstddef>
#include <cstdint>
#include <cstring>

#include <rapidjson/document.h>

namespace {
const char* volatile g_noBuffer = nullptr;  // volatile: the compiler cannot see it is null
const char* volatile g_sink = nullptr;
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    rapidjson::Document fixed;
    fixed.Parse("{\"rows\":[1,2,{\"name\":\"red\"}]}");
    rapidjson::Document input;
    input.Parse(reinterpret_cast<const char*>(data), size);
    if (size >= 2 && std::memcmp(data, "ub", 2) == 0) {
        g_sink = g_noBuffer + size;  // null + offset
    }
    return 0;
}
