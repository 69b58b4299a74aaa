/*
 * Substitutes only the first placeholder; a pattern without one comes back unchanged.
 */
#include "data/NumberedPattern.h"

std::string formatNumberedPattern(const std::string& pattern, int number) {
    std::string name = pattern;
    const size_t at = name.find("%d");
    if (at != std::string::npos)
        name.replace(at, 2, std::to_string(number));
    return name;
}
