#pragma once

#include "engine/ui/MenuItem.h"

namespace engine {

// A menu item shown by pictures (any nodes): the normal one, the selected one while highlighted,
// the disabled one while disabled. A state without a picture shows the normal one. The item takes
// the normal picture's size; pictures are children placed at the item's bottom-left corner with
// anchor (0, 0) when set, and may be moved or scaled afterwards (a pressed look).
class MenuItemSprite : public MenuItem {
public:
    static MenuItemSprite* create(Node* normal, Node* selected, MenuCallback callback);
    static MenuItemSprite* create(Node* normal, Node* selected, Node* disabled, MenuCallback callback);
    bool initWithNodes(Node* normal, Node* selected, Node* disabled, MenuCallback callback);

    void setNormalImage(Node* image);
    void setSelectedImage(Node* image);
    void setDisabledImage(Node* image);
    Node* getNormalImage() const { return normal_; }
    Node* getSelectedImage() const { return selected_; }
    Node* getDisabledImage() const { return disabled_; }

    void setEnabled(bool enabled) override;
    void selected() override;
    void unselected() override;

protected:
    MenuItemSprite() = default;

private:
    void replaceImage(Node*& slot, Node* image, int zOrder);
    void updateImagesVisibility();

    Node* normal_ = nullptr;  // children
    Node* selected_ = nullptr;
    Node* disabled_ = nullptr;
};

}  // namespace engine
