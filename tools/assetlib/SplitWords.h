#pragma once

#include <string>
#include <vector>

namespace assets {

// The words of one line of the asset sources (the manifest, the sound recipes): runs of
// characters between blanks, in order; none for a blank line.
std::vector<std::string> splitWords(const std::string& line);

}  // namespace assets
