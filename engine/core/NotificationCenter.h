#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace engine {

// Named notifications between parts of the game that do not know each other. An observer is a
// target (usually the object that owns the handler) plus a notification name; it is called for
// every post of that name, in order of registration. Observers may be added or removed from
// inside a handler: one removed during a post is not called later in that post, one added
// during a post is first called by the next post.
class NotificationCenter {
public:
    using Handler = std::function<void(void* object)>;

    static NotificationCenter* getInstance();
    static void destroyInstance();

    // senderFilter, when set, limits the observer to posts whose object is that sender.
    // Registering the same target and name again is ignored.
    void addObserver(void* target, Handler handler, const std::string& name, void* senderFilter = nullptr);
    void removeObserver(void* target, const std::string& name);
    // Removes every observer of the target; returns how many were removed.
    int removeAllObservers(void* target);

    void postNotification(const std::string& name, void* object = nullptr);
    int observerCount(const std::string& name) const;

private:
    struct Observer {
        void* target;
        Handler handler;
        std::string name;
        void* senderFilter;
        bool removed = false;  // read by a post in progress that still holds this observer
    };

    NotificationCenter() = default;
    ~NotificationCenter();

    // Shared so that a post in progress keeps an observer (and the handler it is running)
    // alive when that observer is removed from under it.
    std::vector<std::shared_ptr<Observer>> observers_;
};

}  // namespace engine
