#pragma once

#include <functional>
#include <string>

#include "engine/ui/Widget.h"

namespace engine {

class Sprite;

enum class CheckBoxEventType { Selected, Unselected };

class CheckBox;
using CheckBoxEventListener = std::function<void(CheckBox* sender, CheckBoxEventType type)>;

// A box with a mark. A release inside it first reports the touch event (ended), then toggles
// the mark and reports the new state to the check-box listener. setSelectedState changes the
// mark without any event. Check boxes take touches by default.
class CheckBox : public Widget {
public:
    ENGINE_CREATE_FUNC(CheckBox)
    bool init() override;
    const char* getDescription() const override { return "CheckBox"; }

    // Any path may be empty: the normal background stands in for the pressed and disabled ones,
    // the mark for the disabled mark.
    void loadTextures(const std::string& background, const std::string& backgroundSelected,
                      const std::string& cross, const std::string& backgroundDisabled = "",
                      const std::string& crossDisabled = "");

    void setSelectedState(bool selected);
    bool getSelectedState() const { return selected_; }
    void addEventListenerCheckBox(CheckBoxEventListener listener) { listener_ = std::move(listener); }

    void onTouchEnded(Touch* touch) override;

protected:
    CheckBox() = default;
    void updateLook() override;
    void layoutRenderers() override;

private:
    Sprite* background_ = nullptr;  // children
    Sprite* backgroundPressed_ = nullptr;
    Sprite* backgroundDisabled_ = nullptr;
    Sprite* cross_ = nullptr;
    Sprite* crossDisabled_ = nullptr;
    bool hasPressed_ = false;
    bool hasDisabled_ = false;
    bool hasCrossDisabled_ = false;
    bool selected_ = false;
    CheckBoxEventListener listener_;
};

}  // namespace engine
