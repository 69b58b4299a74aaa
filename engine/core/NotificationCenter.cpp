/*
 * Delivers named notifications to registered handlers, in the order they were added. Observers are
 * held by shared pointers, so a post can go on with its own list while handlers add or remove
 * observers, or even destroy the centre. Removal therefore takes two steps: the entry leaves the
 * list, and its removed flag tells any running post to skip it.
 */
#include "engine/core/NotificationCenter.h"

#include "engine/core/EngineLifetimes.h"

#include <algorithm>

namespace engine {

namespace {
NotificationCenter*& instance() {
    static NotificationCenter* shared = nullptr;
    return shared;
}
}  // namespace

NotificationCenter* NotificationCenter::getInstance() {
    if (!instance()) {
        instance() = new NotificationCenter();
        EngineLifetimes::created(EngineLifetimes::Singleton::NotificationCenter, &NotificationCenter::destroyInstance);
    }
    return instance();
}

void NotificationCenter::destroyInstance() {
    delete instance();
    instance() = nullptr;
}

// A post still running when the centre goes away calls nobody else.
NotificationCenter::~NotificationCenter() {
    // The flags outlive the centre, because a running post shares ownership of the observers it
    // collected.
    for (const auto& observer : observers_) {
        observer->removed = true;
    }
}

void NotificationCenter::addObserver(void* target, Handler handler, const std::string& name,
                                     void* senderFilter) {
    for (const auto& observer : observers_) {
        // Target and name together identify an observer. A second registration of the same pair is
        // ignored, even with another handler or sender filter; the first must be removed before it
        // can be replaced.
        if (observer->target == target && observer->name == name) {
            return;
        }
    }
    auto observer = std::make_shared<Observer>();
    observer->target = target;
    observer->handler = std::move(handler);
    observer->name = name;
    observer->senderFilter = senderFilter;
    observers_.push_back(std::move(observer));
}

void NotificationCenter::removeObserver(void* target, const std::string& name) {
    auto match = [&](const std::shared_ptr<Observer>& observer) {
        if (observer->target != target || observer->name != name) {
            return false;
        }
        // Set before the entry is erased, for posts that still hold it. remove_if tests each
        // element exactly once, so this side effect, and the count in removeAllObservers, happen
        // once per observer.
        observer->removed = true;
        return true;
    };
    observers_.erase(std::remove_if(observers_.begin(), observers_.end(), match), observers_.end());
}

int NotificationCenter::removeAllObservers(void* target) {
    int removed = 0;
    auto match = [&](const std::shared_ptr<Observer>& observer) {
        if (observer->target != target) {
            return false;
        }
        observer->removed = true;
        ++removed;
        return true;
    };
    observers_.erase(std::remove_if(observers_.begin(), observers_.end(), match), observers_.end());
    return removed;
}

// Works on a snapshot of the observers of that name, so handlers can change the list freely;
// the removed flag keeps observers taken out mid-post from being called.
void NotificationCenter::postNotification(const std::string& name, void* object) {
    std::vector<std::shared_ptr<Observer>> receivers;
    for (const auto& observer : observers_) {
        // Without a filter an observer hears every sender. With one, only a post carrying that
        // same pointer reaches it, so a post with a null object does not.
        if (observer->name == name && (!observer->senderFilter || observer->senderFilter == object)) {
            receivers.push_back(observer);
        }
    }
    // From here on only the local list is used, not the members, so a handler may call
    // destroyInstance(). Observers added by a handler first hear the next post.
    for (const auto& observer : receivers) {
        if (!observer->removed && observer->handler) {
            observer->handler(object);
        }
    }
}

int NotificationCenter::observerCount(const std::string& name) const {
    // Counts registrations whatever their sender filter, so a post may reach fewer.
    return static_cast<int>(
        std::count_if(observers_.begin(), observers_.end(),
                      [&](const std::shared_ptr<Observer>& observer) { return observer->name == name; }));
}

}  // namespace engine
