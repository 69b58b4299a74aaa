#pragma once

namespace engine {

// Intrusively reference-counted base of every engine object that is shared (nodes, actions,
// textures). A new object starts with one reference, which its creator owns; autorelease()
// hands that reference to the autorelease pool, which the director drains once per frame.
class Ref {
public:
    Ref(const Ref&) = delete;
    Ref& operator=(const Ref&) = delete;
    virtual ~Ref();

    void retain();
    void release();
    Ref* autorelease();
    unsigned getReferenceCount() const { return referenceCount_; }

protected:
    Ref() = default;

private:
    unsigned referenceCount_ = 1;
};

// Builds T with its constructor arguments, runs its init() and returns it autoreleased, or null
// when init() fails (the half-built object is released). Classes with an init that takes
// arguments call createWith(obj, obj->init(...)) instead.
template <typename T>
T* autoreleased(T* object, bool initialised) {
    if (object && initialised) {
        object->autorelease();
        return object;
    }
    delete object;
    return nullptr;
}

}  // namespace engine
