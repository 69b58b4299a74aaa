#pragma once

#include <functional>
#include <string>

#include "engine/scene/Node.h"

namespace engine {

class Sprite;
class Touch;

enum class TouchEventType { Began, Moved, Ended, Cancelled };

class Widget;
using TouchEventListener = std::function<void(Widget* sender, TouchEventType type)>;

// A node of a UI layout: a panel, picture, button, check box, slider, bar or label. Widgets
// draw through ordinary child nodes (sprites, colour layers, labels), so any renderer shows them.
// Touches reach a widget through the TouchGroup that hosts its tree: a widget takes a touch when
// it is visible, enabled and touch-enabled and the touch falls inside its content rectangle
// (in world space). It then reports began, moved, and ended when the finger is lifted inside it
// or cancelled when lifted outside or when the touch is cancelled.
class Widget : public Node {
public:
    ENGINE_CREATE_FUNC(Widget)
    bool init() override;
    ~Widget() override;

    // The type name used in layout files ("Widget", "Panel", "Button", ...).
    virtual const char* getDescription() const { return "Widget"; }

    void addTouchEventListener(TouchEventListener listener) { touchListener_ = std::move(listener); }
    // Whether the game listens to this widget's touches (a button, not a backdrop).
    bool hasTouchEventListener() const { return static_cast<bool>(touchListener_); }

    // A widget that is not enabled takes no touches (its children still may).
    virtual void setEnabled(bool enabled);
    bool isEnabled() const { return enabled_; }
    // A widget that is not bright shows its disabled look (buttons, check boxes, sliders).
    virtual void setBright(bool bright);
    bool isBright() const { return bright_; }
    void setTouchEnabled(bool enabled) { touchEnabled_ = enabled; }
    bool isTouchEnabled() const { return touchEnabled_; }
    // True while a finger that began on the widget is inside it.
    bool isHighlighted() const { return highlighted_; }

    void setSize(const Size& size) { setContentSize(size); }
    const Size& getSize() const { return getContentSize(); }
    void setContentSize(const Size& size) override;

    // The first widget called `name` in this subtree, this one included (depth first, in drawing
    // order); null when there is none.
    Widget* findWidgetByName(const std::string& name);
    Widget* findWidgetByTag(int tag);
    // The widget's position (its anchor point) in world space.
    Vec2 getWorldPosition() const;
    // Whether the world point lies inside the content rectangle (edges included). A widget
    // squashed to zero scale covers nothing; a point clipped away by an ancestor is not inside.
    bool hitTest(const Vec2& worldPoint) const;
    // Visible itself and through every ancestor.
    bool isVisibleOnStage() const;

    const Vec2& getTouchStartPos() const { return touchStartPos_; }
    const Vec2& getTouchMovePos() const { return touchMovePos_; }
    const Vec2& getTouchEndPos() const { return touchEndPos_; }

    // Touch delivery from the TouchGroup; overridden by widgets that react to the finger itself.
    virtual bool onTouchBegan(Touch* touch);
    virtual void onTouchMoved(Touch* touch);
    virtual void onTouchEnded(Touch* touch);
    virtual void onTouchCancelled(Touch* touch);

    // The layout file a reader built this tree from (set on the tree's root only).
    void setLayoutFile(const std::string& file) { layoutFile_ = file; }
    const std::string& getLayoutFile() const { return layoutFile_; }

    // Picture and text renderers of widgets stay under every child the game adds.
    static constexpr int kRendererZOrder = -1000000;

protected:
    Widget() = default;

    // Called whenever enabled, bright or highlighted change, so that pictures follow.
    virtual void updateLook() {}
    // Called when the content size changes, so that renderers can be re-centred.
    virtual void layoutRenderers() {}
    void sendTouchEvent(TouchEventType type);
    void setHighlighted(bool highlighted);
    // An empty sprite added as a renderer child, centred.
    Sprite* addRendererSprite(int zOffset = 0);
    // Loads `path` into `sprite`; an empty path empties it. A missing picture leaves the sprite
    // empty (the texture cache logs the path once). Returns whether a picture was loaded.
    static bool loadSpriteTexture(Sprite* sprite, const std::string& path);
    void centre(Node* renderer) const;

private:
    TouchEventListener touchListener_;
    bool enabled_ = true;
    bool bright_ = true;
    bool touchEnabled_ = false;
    bool highlighted_ = false;
    Vec2 touchStartPos_;
    Vec2 touchMovePos_;
    Vec2 touchEndPos_;
    std::string layoutFile_;
};

}  // namespace engine
