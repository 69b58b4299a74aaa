/*
 * Tells the observer of an entry only when no other entry is open.
 */
#include "engine/input/InputEntry.h"

namespace engine {

int InputEntry::depth_ = 0;

InputEntry::InputEntry(InputObserver* observer, InputKind kind, int id, const Vec2& location) {
    if (depth_++ == 0 && observer)
        observer->onInput(kind, id, location);
}

}  // namespace engine
