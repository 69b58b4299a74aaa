#include "engine/core/AutoreleasePool.h"

#include <algorithm>

#include "engine/core/EngineLifetimes.h"
#include "engine/core/Ref.h"

namespace engine {

AutoreleasePool* AutoreleasePool::getInstance() {
    static AutoreleasePool pool;
    return &pool;
}

void AutoreleasePool::addObject(Ref* object) {
    // The pool lives to the end of the process; at a teardown it lets go of what it holds.
    if (objects_.empty())
        EngineLifetimes::created(EngineLifetimes::Singleton::AutoreleasePool, [] { getInstance()->clear(); });
    objects_.push_back(object);
}

void AutoreleasePool::clear() {
    std::vector<Ref*> draining;
    // Swapping first means a release() that autoreleases another object appends to the fresh list,
    // not the one being walked.
    draining.swap(objects_);
    for (Ref* object : draining) {
        object->release();
    }
}

bool AutoreleasePool::contains(const Ref* object) const {
    return std::find(objects_.begin(), objects_.end(), object) != objects_.end();
}

}  // namespace engine
