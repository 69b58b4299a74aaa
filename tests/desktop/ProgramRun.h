#pragma once

#include <sys/wait.h>

#include <cstdlib>
#include <string>

#include "storage/TempFolder.h"

namespace programtest {

// One run of the desktop program: its exit status and what it printed.
struct ProgramRun {
    int status;
    std::string out, err;
};

// Runs the desktop program with `environment` ("NAME=value ..." before the command) and
// `arguments`, its output caught in files of `folder`.
inline ProgramRun runProgram(const std::string& environment, const std::string& arguments,
                             const std::string& folder) {
    const std::string out = folder + "stdout.txt", err = folder + "stderr.txt";
    const std::string command = environment + " '" + std::string(BUBBLE_DESKTOP_PROGRAM) + "' " + arguments +
                                " >'" + out + "' 2>'" + err + "'";
    const int status = std::system(command.c_str());
    return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, testsupport::readFile(out),
            testsupport::readFile(err)};
}

// The value of `key` in the program's one-line JSON result, as written ("" when absent).
inline std::string field(const std::string& json, const std::string& key) {
    const size_t at = json.find("\"" + key + "\": ");
    if (at == std::string::npos)
        return "";
    const size_t start = at + key.size() + 4;
    return json.substr(start, json.find_first_of(",}", start) - start);
}

}  // namespace programtest
