/*
 * Builds a tree of bone nodes from shared armature data and poses it from an animation. Creation
 * looks up the data by name, makes the animation and then the bones. After that, update() only
 * advances the animation, and visit() turns its local poses into transforms relative to the
 * armature just before drawing. The bones, their data and the pose lists share one index order,
 * which the parent lookups rely on.
 */
#include "engine/armature/Armature.h"

#include <algorithm>

#include "engine/armature/ArmatureAnimation.h"
#include "engine/armature/ArmatureDataManager.h"
#include "engine/armature/Bone.h"
#include "engine/scene/Sprite.h"
#include "engine/scene/TextureCache.h"

namespace engine {

Armature* Armature::create(const std::string& name) {
    auto* armature = new Armature();
    return autoreleased(armature, armature->initWithName(name));
}

Armature::Armature() = default;

Armature::~Armature() = default;

bool Armature::initWithName(const std::string& name) {
    if (!init())
        return false;
    setName(name);
    data_ = ArmatureDataManager::getInstance()->getArmatureData(name);
    if (!data_ && !name.empty())
        ArmatureDataManager::getInstance()->logOnce("Armature: unknown armature \"" + name +
                                                    "\"; it shows nothing");
    // Made even when there is no data, because update() uses the animation without a null check.
    animation_ = std::make_unique<ArmatureAnimation>(this);
    buildBones();
    return true;
}

void Armature::buildBones() {
    if (!data_)
        return;
    std::vector<BonePose> setup;
    for (const BoneData& boneData : data_->bones) {
        Bone* bone = Bone::create(boneData.name);
        bone->setArmature(this, boneData.parentIndex);
        // Each display takes a slot, even an empty one, so displayIndex still matches positions in
        // the data's list.
        for (const DisplayData& display : boneData.displays) {
            // Empty slots and pictures that failed to load hold no node and show nothing.
            bone->appendSlot(display.type == DisplayData::Type::Picture ? createPictureDisplay(display)
                                                                        : nullptr);
        }
        bone->changeDisplayWithIndex(boneData.displayIndex);
        // This list keeps the data's order for index lookups, while the child list below is given
        // z for drawing.
        bones_.emplace_back(bone);
        addChild(bone, boneData.z);
        setup.push_back(boneData.setup);
    }
    // posesStale_ starts false, so visit() would not place the bones before the animation first
    // moves; the setup pose is applied here instead.
    applyBonePoses(setup);
}

Node* Armature::createPictureDisplay(const DisplayData& display) const {
    auto picture = data_->pictures.find(display.picture);
    if (picture == data_->pictures.end())
        return nullptr;
    // A missing picture logs once in the texture cache and leaves the slot showing nothing.
    Texture2D* texture = TextureCache::getInstance()->addImage(picture->second.resolvedPath);
    Sprite* sprite = texture ? Sprite::createWithTexture(texture) : nullptr;
    if (!sprite)
        return nullptr;
    sprite->setAnchorPoint(picture->second.anchor);
    sprite->setPosition(display.offset.x, display.offset.y);
    sprite->setScaleX(display.offset.scaleX);
    sprite->setScaleY(display.offset.scaleY);
    sprite->setRotation(display.offset.rotation);
    sprite->setOpacity(static_cast<uint8_t>(display.offset.opacity));
    sprite->setColor(display.offset.color());
    return sprite;
}

// Linear search; with duplicate names the first bone in data order wins.
Bone* Armature::getBone(const std::string& name) const {
    for (const RefPtr<Bone>& bone : bones_) {
        if (bone->getName() == name)
            return bone.get();
    }
    return nullptr;
}

Bone* Armature::getBoneAt(size_t index) const {
    return index < bones_.size() ? bones_[index].get() : nullptr;
}

void Armature::onEnter() {
    Node::onEnter();
    scheduleUpdate();
}

void Armature::onExit() {
    unscheduleUpdate();
    Node::onExit();
}

void Armature::update(float dt) {
    // A handler may remove this armature from its parent, which can be its last owner: it lives
    // until the frame's events are delivered.
    RefPtr<Armature> keepAlive(this);
    animation_->update(dt);
}

void Armature::visit(Renderer& renderer, const DrawState& parentState) {
    // A hidden armature keeps its stale flag, so it catches up in the first visit after it is
    // shown again.
    if (isVisible())
        poseBones();
    Node::visit(renderer, parentState);
}

void Armature::poseBones() {
    if (!posesStale_)
        return;
    posesStale_ = false;
    applyBonePoses(animation_->getLocalPoses());
}

void Armature::applyBonePoses(const std::vector<BonePose>& localPoses) {
    // With 3 poses and 5 bones, only bones 0 to 2 are placed and the others keep their last
    // placement. With no bones the count is 0, so a null data_ is never read below.
    const size_t count = std::min(localPoses.size(), bones_.size());
    std::vector<AffineTransform>& transforms = transformBuffer_;  // kept: this runs every frame
    transforms.resize(count);
    for (size_t i = 0; i < count; ++i) {
        AffineTransform local = localPoses[i].toTransform();
        // A negative index marks a root. With parents -1, 0, 1, the third bone's transform
        // combines all three local ones.
        int parent = data_->bones[i].parentIndex;
        // Parents come before their children, so theirs is already computed.
        transforms[i] = parent >= 0 ? transforms[static_cast<size_t>(parent)].concat(local) : local;
        bones_[i]->applyPose(transforms[i], localPoses[i]);
    }
}

}  // namespace engine
