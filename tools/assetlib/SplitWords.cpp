/*
 * Cuts a line into words with stream extraction, which skips leading, trailing and repeated
 * blanks.
 */
#include "tools/assetlib/SplitWords.h"

#include <sstream>

namespace assets {

std::vector<std::string> splitWords(const std::string& line) {
    std::vector<std::string> words;
    std::istringstream in(line);
    std::string word;
    while (in >> word)
        words.push_back(word);
    return words;
}

}  // namespace assets
