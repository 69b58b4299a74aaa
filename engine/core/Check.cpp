#include "engine/core/Check.h"

#include <atomic>
#include <cstdio>
#include <cstdlib>

#include "engine/core/Log.h"

namespace engine {

namespace {
std::atomic<int>& toleranceDepth() {
    static std::atomic<int> depth{0};
    return depth;
}
}  // namespace

bool reportMisuse(const char* message) {
    log("misuse: %s", message);
#ifndef NDEBUG
    if (!isMisuseTolerated()) {
        // The log may be captured: say it where a developer sees it, then stop right here.
        std::fprintf(stderr, "misuse: %s (stopping: assertions are on)\n", message);
        std::abort();
    }
#endif
    return false;
}

MisuseTolerance::MisuseTolerance() {
    ++toleranceDepth();
}

MisuseTolerance::~MisuseTolerance() {
    --toleranceDepth();
}

bool isMisuseTolerated() {
    return toleranceDepth() > 0;
}

}  // namespace engine
