#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/armature/ArmatureData.h"
#include "engine/core/RefPtr.h"
#include "engine/scene/Node.h"

namespace engine {

class ArmatureAnimation;
class Bone;

// A skeletal animation on the screen: a node whose children are its bones (drawn in the bones'
// z order), made from an armature registered with ArmatureDataManager.
//
// An unknown name gives an empty armature that shows nothing and plays nothing, so callers can
// create an armature and play a movement on it right away without checking (one log line per
// unknown name). The armature's origin is its position: bones are placed relative to it, and
// its content size stays zero.
//
// The animation advances in the armature's per-frame update while the armature is on the
// stage, so it stops with the node when the node is paused or leaves, and goes on when it comes
// back. The bones take the animation's pose when the armature is drawn (an armature nobody draws,
// as in a headless run, costs no posing) or when poseBones() is called by whoever reads a bone's
// placement between drawings.
class Armature : public Node {
public:
    static Armature* create(const std::string& name);
    bool initWithName(const std::string& name);
    ~Armature() override;

    // The armature's name as created (also the node's name).
    ArmatureAnimation* getAnimation() const { return animation_.get(); }
    Bone* getBone(const std::string& name) const;
    Bone* getBoneAt(size_t index) const;
    size_t getBoneCount() const { return bones_.size(); }
    // Null for an empty armature (unknown name).
    const ArmatureData* getArmatureData() const { return data_.get(); }

    void onEnter() override;
    void onExit() override;
    void update(float dt) override;
    void visit(Renderer& renderer, const DrawState& parentState) override;

    // Places the bones at the animation's current pose if it moved since they were last placed.
    void poseBones();
    // The animation moved: the bones are placed again when next drawn (used by the animation).
    void markPosesStale() { posesStale_ = true; }

    // Places every bone from its local pose (used by the animation; poses are in bone order).
    void applyBonePoses(const std::vector<BonePose>& localPoses);

protected:
    Armature();

private:
    void buildBones();
    Node* createPictureDisplay(const DisplayData& display) const;

    std::shared_ptr<const ArmatureData> data_;
    std::vector<RefPtr<Bone>> bones_;
    std::unique_ptr<ArmatureAnimation> animation_;
    std::vector<AffineTransform> transformBuffer_;
    bool posesStale_ = false;
};

}  // namespace engine
