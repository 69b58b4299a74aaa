/*
 * Gives a test its own folder on disk and reads or writes whole files as raw bytes. The folder
 * name joins the running test's name with a random ending from mkdtemp, so two processes running
 * the same test do not share files.
 */
#pragma once

#include <gtest/gtest.h>
#include <stdlib.h>

#include <fstream>
#include <sstream>
#include <string>

namespace testsupport {

// A fresh folder per test (tests run as parallel processes), left behind for inspection.
inline std::string makeTempFolder() {
    std::string base = ::testing::TempDir();
    if (base.empty() || base.back() != '/') {
        base += '/';
    }
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    std::string name = info ? info->name() : "test";
    for (char& c : name) {
        if (c == '/') {
            c = '_';  // parameterised test names contain slashes
        }
    }
    std::string pattern = base + "bubble-" + name + "-XXXXXX";
    // mkdtemp replaces the six X characters in place, so it needs the string's own buffer;
    // afterwards pattern holds the path of the created folder, still without a trailing slash.
    if (!mkdtemp(&pattern[0])) {
        ADD_FAILURE() << "mkdtemp failed for " << pattern;
        return base;
    }
    return pattern + "/";
}

// A failed ASSERT_TRUE returns from this function only, so the calling test runs on.
inline void writeFile(const std::string& path, const std::string& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    ASSERT_TRUE(out.good()) << "cannot write " << path;
}

// A file that cannot be opened reads as an empty string, just like an empty file.
inline std::string readFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

}  // namespace testsupport
