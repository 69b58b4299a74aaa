#pragma once

#include <string>
#include <vector>

#include "data/UiConfigRead.h"
#include "engine/core/Geometry.h"

namespace engine {
class Armature;
class LabelAtlas;
class Node;
}  // namespace engine

// A combo label: an armature one of whose bones shows the combo count.
struct COMBOFONTWITHHIT {
    int num = 0;
    std::string displayMovement;
    std::string textSuffix;
    engine::Armature* armature = nullptr;  // child of the HUD; null when it cannot be built
    engine::LabelAtlas* label = nullptr;   // shown by the armature's bone; null without a font
};

// A combo animation that plays while the combo count stays in its range.
struct COMBOARMWITHHIT {
    int num = 0;
    bool current = false;
    std::string name;                      // the armature's name; "<name>_add" is its idle movement
    engine::Armature* armature = nullptr;  // child of the HUD or of the scene's effect holder
    std::string displayMovement;
    bool idlePlayed = false;
    bool active = false;
};

// The combo effects of the HUD: the combo labels and the combo animations, built once from the
// configuration and told the combo count after every fixed shot.
class ComboEffects {
public:
    static constexpr const char* kPopArmature = "vfx_comboFX_pop";
    static constexpr int kPopZ = 50000;

    // Registers the animation files and builds both lists. Labels and non-current animations go
    // to `hud`; current ones to `effectHolder` (or to `hud` at kPopZ for the pop animation, and
    // to `hud` when there is no holder).
    void build(const UiConfigRead& config, engine::Node* hud, engine::Node* effectHolder,
               const engine::Size& visible);
    // Shows the label and moves the animations on for this combo count.
    void show(int combo);

    // Index of the label for `combo`: the first whose num is at least combo; the last when combo
    // is above every num; -1 when combo is below the first num or there are no labels.
    static int chooseLabel(const std::vector<int>& nums, int combo);

    const std::vector<COMBOFONTWITHHIT>& labels() const { return labels_; }
    const std::vector<COMBOARMWITHHIT>& animations() const { return animations_; }

private:
    void buildLabel(const UiConfigRead& config, const COMBOFONTPARAM& param, engine::Node* hud,
                    const engine::Size& visible);
    void buildAnimation(const COMBOARMPARAM& param, engine::Node* hud, engine::Node* effectHolder,
                        const engine::Size& visible);
    void showLabel(int combo);
    void showAnimations(int combo);
    static void playIdle(COMBOARMWITHHIT& entry);
    static void playDisplay(COMBOARMWITHHIT& entry);

    std::vector<COMBOFONTWITHHIT> labels_;
    std::vector<COMBOARMWITHHIT> animations_;
};
