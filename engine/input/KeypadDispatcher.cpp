/*
 * Passes a key press to the registered receivers through one shared loop. The public calls first
 * open an InputEntry, which reports the key if it comes from outside, and hold it until the loop
 * ends, so that keys given by receivers meanwhile count as nested.
 */
#include "engine/input/KeypadDispatcher.h"

#include <algorithm>

#include "engine/core/Check.h"
#include "engine/input/InputEntry.h"
#include "engine/input/TouchDelegate.h"

namespace engine {

void KeypadDispatcher::addDelegate(KeypadDelegate* delegate) {
    if (!ENGINE_CHECK(delegate != nullptr, "KeypadDispatcher::addDelegate: null delegate") ||
        !ENGINE_CHECK(!hasDelegate(delegate),
                      "KeypadDispatcher::addDelegate: the delegate is already registered"))
        return;
    delegates_.push_back(delegate);
}

void KeypadDispatcher::removeDelegate(KeypadDelegate* delegate) {
    delegates_.erase(std::remove(delegates_.begin(), delegates_.end(), delegate), delegates_.end());
}

bool KeypadDispatcher::hasDelegate(const KeypadDelegate* delegate) const {
    return std::find(delegates_.begin(), delegates_.end(), delegate) != delegates_.end();
}

template <typename Call>
void KeypadDispatcher::dispatch(Call call) {
    // The loop walks a copy because a call may change delegates_, which would invalidate its
    // iterators. A receiver added meanwhile is not in the copy and waits for the next key.
    std::vector<KeypadDelegate*> snapshot = delegates_;
    for (KeypadDelegate* delegate : snapshot) {
        if (hasDelegate(delegate))
            call(delegate);  // skip receivers removed meanwhile
    }
}

void KeypadDispatcher::dispatchBackKey() {
    InputEntry entry(observer_, InputKind::Back, 0, Vec2());
    dispatch([](KeypadDelegate* d) { d->keyBackClicked(); });
}

void KeypadDispatcher::dispatchMenuKey() {
    InputEntry entry(observer_, InputKind::Menu, 0, Vec2());
    dispatch([](KeypadDelegate* d) { d->keyMenuClicked(); });
}

}  // namespace engine
