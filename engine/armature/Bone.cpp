#include "engine/armature/Bone.h"

#include <algorithm>
#include <cmath>

#include "engine/armature/Armature.h"
#include "engine/core/Log.h"

namespace engine {

Bone* Bone::create(const std::string& name) {
    auto* bone = new Bone();
    return autoreleased(bone, bone->initWithName(name));
}

bool Bone::initWithName(const std::string& name) {
    setName(name);
    return init();
}

Bone* Bone::getParentBone() const {
    return armature_ && parentIndex_ >= 0 ? armature_->getBoneAt(static_cast<size_t>(parentIndex_)) : nullptr;
}

Node* Bone::getDisplay(int index) const {
    if (index < 0 || index >= static_cast<int>(displays_.size()))
        return nullptr;
    return displays_[static_cast<size_t>(index)].get();
}

void Bone::addDisplay(Node* display, int index) {
    if (!display)
        return;
    for (const Node* node = this; node; node = node->getParent()) {
        if (node == display) {  // the bone or one of its ancestors would end up inside itself
            log("Bone \"%s\": a node cannot be a display of its own descendant", getName().c_str());
            return;
        }
    }
    RefPtr<Node> keep(display);  // taking it from its parent must not destroy it
    if (display->getParent() && display != shown_)
        display->removeFromParentAndCleanup(false);
    if (index < 0 || index >= static_cast<int>(displays_.size())) {
        displays_.push_back(keep);
        return;
    }
    displays_[static_cast<size_t>(index)] = keep;
    if (index == displayIndex_)
        showDisplay(display);
}

void Bone::changeDisplayWithIndex(int index, bool force) {
    if (index >= static_cast<int>(displays_.size()) || index < -1)
        return;
    if (index == displayIndex_ && !force)
        return;
    displayIndex_ = index;
    showDisplay(getDisplay(index));
}

void Bone::showDisplay(Node* display) {
    if (display == shown_) {
        refreshContentSize();
        return;
    }
    if (shown_) {
        Node* old = shown_;
        shown_ = nullptr;
        // Keep its actions: the game may show it again later.
        removeChild(old, false);
    }
    if (display) {
        if (display->getParent())
            display->removeFromParentAndCleanup(false);
        addChild(display);
        shown_ = display;
    }
    refreshContentSize();
}

void Bone::refreshContentSize() {
    setContentSize(shown_ ? shown_->getContentSize() : Size());
}

void Bone::setArmature(Armature* armature, int parentIndex) {
    armature_ = armature;
    parentIndex_ = parentIndex;
}

void Bone::applyPose(const AffineTransform& transform, const BonePose& localPose) {
    armatureTransform_ = transform;
    // Back from the matrix to Node's position, rotation and scales. A shear (a parent scaled
    // unevenly with a rotated child) cannot be shown by a node and is dropped; positions of
    // child bones still follow the exact matrix.
    float scaleX = std::sqrt(transform.a * transform.a + transform.b * transform.b);
    float determinant = transform.a * transform.d - transform.b * transform.c;
    float scaleY =
        scaleX > 0 ? determinant / scaleX : std::sqrt(transform.c * transform.c + transform.d * transform.d);
    float rotation = scaleX > 0 ? -radiansToDegrees(std::atan2(transform.b, transform.a)) : 0;
    setPosition(transform.tx, transform.ty);
    setRotation(rotation);
    setScaleX(scaleX);
    setScaleY(scaleY);
    setOpacity(static_cast<uint8_t>(std::lround(std::clamp(localPose.opacity, 0.0f, 255.0f))));
    setColor(localPose.color());
    refreshContentSize();
}

}  // namespace engine
