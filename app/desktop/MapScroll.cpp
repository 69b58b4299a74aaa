#include "app/desktop/MapScroll.h"

#include "app/desktop/VirtualFinger.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"
#include "engine/ui/TableView.h"

namespace {

// The list in the subtree that is drawn last (on top); only shown nodes are searched.
engine::TableView* findList(engine::Node* node) {
    if (!node->isVisible())
        return nullptr;
    const std::vector<engine::Node*>& children = node->getChildren();
    for (auto child = children.rbegin(); child != children.rend(); ++child) {
        if (engine::TableView* found = findList(*child))
            return found;
    }
    auto* list = dynamic_cast<engine::TableView*>(node);
    return list && list->isTouchEnabled() ? list : nullptr;
}

engine::Vec2 viewCentre(const engine::TableView* list) {
    const engine::Size& view = list->getViewSize();
    return list->convertToWorldSpace(engine::Vec2(view.width / 2, view.height / 2));
}

}  // namespace

engine::TableView* MapScroll::shownList() {
    engine::Scene* running = engine::Director::getInstance()->getRunningScene();
    return running ? findList(running) : nullptr;
}

bool MapScroll::scroll(VirtualFinger& finger, float units) {
    engine::TableView* list = shownList();
    if (!list)
        return false;
    // The content follows the finger: dragging up brings up what lies below.
    finger.drag(viewCentre(list), engine::Vec2(0, units));
    return true;
}

bool MapScroll::scrollPages(VirtualFinger& finger, float pages) {
    engine::TableView* list = shownList();
    return list && scroll(finger, pages * kPage * list->getViewSize().height);
}
