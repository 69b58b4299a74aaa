/*
 * Reads a whole text file into memory and cuts single lines into blank-separated words.
 */
#include "tools/assetlib/SourceText.h"

#include <fstream>
#include <sstream>

namespace assets {

bool readSourceFile(const std::string& file, std::string& text, std::string& error) {
    // Binary mode hands over the bytes unchanged, so any carriage returns stay in the text.
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        error = file + ": cannot be read";
        return false;
    }
    std::ostringstream contents;
    contents << in.rdbuf();
    text = contents.str();
    return true;
}

std::vector<std::string> splitWords(const std::string& line) {
    std::vector<std::string> words;
    std::istringstream in(line);
    std::string word;
    while (in >> word)
        words.push_back(word);
    return words;
}

}  // namespace assets
