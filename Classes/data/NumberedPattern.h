#pragma once

#include <string>

// The pattern with its first "%d" replaced by the number. Patterns come from data files (file
// names, armature names): formatting one as printf would trust it with any other conversion.
std::string formatNumberedPattern(const std::string& pattern, int number);
