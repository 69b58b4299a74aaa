#include "engine/core/TeardownOrder.h"

#include <utility>

namespace engine {

TeardownOrder::TeardownOrder(std::vector<const char*> names)
    : names_(std::move(names)), destroy_(names_.size(), nullptr) {}

void TeardownOrder::created(int index, void (*destroy)()) {
    destroy_[index] = destroy;
}

void TeardownOrder::destroyAll() {
    for (size_t i = 0; i < names_.size(); ++i) {
        // Taken out first: a singleton made again while later ones go reports itself anew.
        if (auto destroy = std::exchange(destroy_[i], nullptr))
            destroy();
        if (observer_)
            observer_(names_[i]);
    }
}

void TeardownOrder::setObserver(Observer observer) {
    observer_ = std::move(observer);
}

}  // namespace engine
