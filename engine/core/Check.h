#pragma once

namespace engine {

// Misuse checks for the engine's API edges (a child that already has a parent, a null action, a
// timer without a target, ...). A failed check rejects the call: the caller returns without
// touching any state, so the tree stays as it was (a sequence or spawn given a null part drops
// only that part).
//
// What a failed check does:
//   - it always writes one line "misuse: <message>" through engine::log, so a test that captures
//     the log (setLogSink) can count rejections;
//   - in builds with assertions (NDEBUG not defined) it then aborts, so a debug run stops at the
//     first misuse, unless a MisuseTolerance is alive (tests that exercise misuse on purpose).
// The default build (RelWithDebInfo) defines NDEBUG: there a misuse only logs.
//
// Use:  if (!ENGINE_CHECK(child != nullptr, "Node::addChild: null child")) return;
#define ENGINE_CHECK(condition, message) ((condition) || ::engine::reportMisuse(message))

// Logs the misuse and, in builds with assertions and without a MisuseTolerance, aborts.
// Returns false so that ENGINE_CHECK yields false on a failed check.
bool reportMisuse(const char* message);

// While one is alive, failed checks only log, also in builds with assertions. Nests.
class MisuseTolerance {
public:
    MisuseTolerance();
    ~MisuseTolerance();
    MisuseTolerance(const MisuseTolerance&) = delete;
    MisuseTolerance& operator=(const MisuseTolerance&) = delete;
};

// True while a MisuseTolerance is alive.
bool isMisuseTolerated();

}  // namespace engine
