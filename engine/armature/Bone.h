#pragma once

#include <string>
#include <vector>

#include "engine/armature/ArmatureData.h"
#include "engine/core/RefPtr.h"
#include "engine/scene/Node.h"

namespace engine {

class Armature;

// One bone of an armature: a node (a child of the armature) that carries the bone's pose and
// shows one of its displays as its only child. Displays are pictures of the file or any node the
// game puts in (a label for combo texts); empty slots and pictures that failed to load show
// nothing.
//
// The bone's content size is the content size of the display it shows (zero when it shows
// none); it is kept up to date whenever the display changes and on every animation frame.
class Bone : public Node {
public:
    static Bone* create(const std::string& name);
    bool initWithName(const std::string& name);

    Armature* getArmature() const { return armature_; }
    Bone* getParentBone() const;

    // Puts `display` into slot `index`, replacing what was there; an index outside the slots
    // (-1 included) appends a slot. A node that already has a parent is taken from it. When the
    // slot is the one shown, the new node shows at once. The node keeps its own position,
    // rotation and scale, which place it in the bone's space. Null, the bone itself and its
    // ancestors (the armature) are refused.
    void addDisplay(Node* display, int index);
    // Shows slot `index`; -1 shows nothing. An index without a slot is ignored. Showing the slot
    // already shown does nothing unless `force` is set.
    void changeDisplayWithIndex(int index, bool force = false);
    int getDisplayIndex() const { return displayIndex_; }
    size_t getDisplayCount() const { return displays_.size(); }
    // The node shown now, or null.
    Node* getDisplayRenderNode() const { return shown_; }
    // The node in a slot (null for an empty slot or a missing picture).
    Node* getDisplay(int index) const;

    // --- used by Armature ---
    // Adds a slot holding `display`, which may be null (an empty slot).
    void appendSlot(Node* display) { displays_.emplace_back(display); }
    void setArmature(Armature* armature, int parentIndex);
    // Places the bone: `transform` maps the bone's space into the armature's; opacity and
    // colour are the bone's own (they do not pass down the bone hierarchy).
    void applyPose(const AffineTransform& transform, const BonePose& localPose);
    const AffineTransform& getArmatureTransform() const { return armatureTransform_; }
    void refreshContentSize();

protected:
    Bone() = default;

private:
    void showDisplay(Node* display);

    Armature* armature_ = nullptr;  // the parent armature (non-owning)
    int parentIndex_ = -1;
    std::vector<RefPtr<Node>> displays_;
    int displayIndex_ = -1;
    Node* shown_ = nullptr;  // the child shown now; also held in displays_
    AffineTransform armatureTransform_;
};

}  // namespace engine
