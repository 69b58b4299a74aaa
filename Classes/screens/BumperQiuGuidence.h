#pragma once

#include <vector>

#include "data/UiConfigRead.h"
#include "engine/scene/Layer.h"
#include "engine/ui/Widget.h"

namespace engine {
class Armature;
class TouchGroup;
}  // namespace engine

// The tutorial pages of a level over the game: pictures with a notice, paged by tapping, and on
// the "guid_finger" page a pointing hand that lets touches through to the board. It closes after
// its last page or at the first shot.
class BumperQiuGuidence : public engine::Layer {
public:
    static constexpr int kTag = 888999;
    static constexpr int kZOrder = 100;
    static constexpr int kShadeOpacity = 50;
    static constexpr const char* kLayoutFile = "UI/guidUi_1.json";
    static constexpr const char* kActionFile = "guidUi_1.json";
    static constexpr const char* kHandFile = "UI/UI/Guid/vfx_lead/vfx_lead.ExportJson";
    static constexpr const char* kHandArmature = "vfx_lead";
    static constexpr const char* kFingerPage = "guid_finger";
    static constexpr const char* kFirstShot = "shoot_the_first_bubble";

    ENGINE_CREATE_FUNC(BumperQiuGuidence)
    bool init() override;
    void onEnterTransitionDidFinish() override;
    void onExit() override;

    void flushShow();
    void pannelTouchEvent(engine::Widget* widget, engine::TouchEventType type);
    void leadFingerCallback();
    void closeGuidCallback();

    int getPageIndex() const { return pageIndex_; }
    bool hasEnded() const { return ended_; }
    engine::Armature* getHand() const { return hand_; }
    engine::TouchGroup* getWidgetGroup() const { return widgets_; }

private:
    BumperQiuGuidence() = default;
    void showFingerPage();
    void showPicturePage(const GUIDITEM& page);
    void finish();

    engine::TouchGroup* widgets_ = nullptr;  // child
    int level_ = 0;
    std::vector<GUIDITEM> pages_;
    int pageIndex_ = 0;
    bool ended_ = false;
    bool closed_ = false;
    float skipScale_ = 1.0f;
    engine::Armature* hand_ = nullptr;  // child, or null
};
