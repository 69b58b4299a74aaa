#pragma once

#include <string>
#include <vector>

// Reading the text sources of the assets (the manifest, the sound recipes).
namespace assets {

// The whole file into `text`; false with `error` ("FILE: cannot be read") when it cannot be read.
bool readSourceFile(const std::string& file, std::string& text, std::string& error);

// The words of one line: runs of characters between blanks, in order; none for a blank line.
std::vector<std::string> splitWords(const std::string& line);

}  // namespace assets
