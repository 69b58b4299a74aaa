/*
 * Shows text through one LabelAtlas child, which setProperty replaces and setStringValue only
 * hands new text; the text is also stored here, so it outlasts a failed setup.
 */
#include "engine/ui/AtlasLabel.h"

#include "engine/core/Log.h"
#include "engine/scene/LabelAtlas.h"

namespace engine {

void AtlasLabel::setProperty(const std::string& text, const std::string& charMapFile, int itemWidth,
                             int itemHeight, const std::string& startCharMap) {
    // The old child goes first, so the early returns below leave atlas_ null and not pointing at a
    // removed node.
    if (atlas_) {
        atlas_->removeFromParent();
        atlas_ = nullptr;
    }
    text_ = text;
    // The unsigned cast keeps bytes above 127 from turning negative; "0" gives 48.
    int startChar = startCharMap.empty() ? '0' : static_cast<unsigned char>(startCharMap[0]);
    if (itemWidth <= 0 || itemHeight <= 0) {
        log("AtlasLabel \"%s\": glyph size %d x %d is not usable", getName().c_str(), itemWidth, itemHeight);
        return;
    }
    atlas_ = LabelAtlas::create(text, charMapFile, itemWidth, itemHeight, startChar);
    if (!atlas_)
        return;  // the texture cache has logged the missing picture
    atlas_->setAnchorPoint(Vec2(0.5f, 0.5f));
    addChild(atlas_, kRendererZOrder);
    setContentSize(atlas_->getContentSize());
}

void AtlasLabel::setStringValue(const std::string& text) {
    text_ = text;
    if (!atlas_)
        return;
    atlas_->setString(text);
    setContentSize(atlas_->getContentSize());
}

void AtlasLabel::layoutRenderers() {
    if (atlas_)
        centre(atlas_);
}

}  // namespace engine
