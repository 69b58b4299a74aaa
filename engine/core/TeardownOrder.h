#pragma once

#include <functional>
#include <vector>

namespace engine {

// Singletons that end in one fixed order: each reports, once created, the function that ends it;
// destroyAll() runs those reported since its last call, first to last, and tells an observer each
// one's name in that order. The owners of the engine's and the game's lifetimes are each one.
class TeardownOrder {
public:
    using Observer = std::function<void(const char* singleton)>;

    // The singletons' names, in the order of destruction.
    explicit TeardownOrder(std::vector<const char*> names);

    // `destroy` ends the singleton at `index` and is harmless when it is gone already.
    void created(int index, void (*destroy)());
    void destroyAll();
    const char* nameOf(int index) const { return names_[index]; }
    void setObserver(Observer observer);

private:
    std::vector<const char*> names_;
    std::vector<void (*)()> destroy_;
    Observer observer_;
};

}  // namespace engine
