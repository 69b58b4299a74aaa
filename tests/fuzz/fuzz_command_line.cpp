// libFuzzer entry point for the desktop program's command line: the input is split at NUL bytes
// into the words after "bubble", and any words parse or are refused with a message, never a crash.
//   ./build-fuzz/tests/fuzz/fuzz_command_line -max_total_time=60 -dict=tests/fuzz/command_line.dict CORPUS_DIR
// (seeds in tests/fuzz/corpus/fuzz_command_line/: command lines from the README and the tests).
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "app/desktop/DesktopOptions.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::vector<std::string> words = {"bubble"};
    std::string word;
    for (size_t i = 0; i < size; ++i) {
        if (data[i] == '\0') {
            words.push_back(word);
            word.clear();
        } else {
            word += static_cast<char>(data[i]);
        }
    }
    if (!word.empty())
        words.push_back(word);
    std::vector<char*> argv;
    for (std::string& w : words)
        argv.push_back(&w[0]);
    argv.push_back(nullptr);
    DesktopOptions options;
    std::string error;
    if (!DesktopOptions::parse(static_cast<int>(words.size()), argv.data(), options, error) && error.empty())
        std::abort();  // a refusal always names the problem
    return 0;
}
