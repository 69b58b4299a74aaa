/*
 * Each call advances the C library's shared lrand48 sequence by one.
 */
#include "data/RandomUnit.h"

#include <cstdlib>

double randomUnit() {
    return static_cast<double>(lrand48()) * (1.0 / 2147483648.0);
}
