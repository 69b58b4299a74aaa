/*
 * Builds combo labels and animations from the configuration and plays the ones that fit a combo
 * count. build() fills labels_ and animations_ in configuration order and has to run before show()
 * can display anything. Both selections take the first fitting entry, so the lists must be sorted
 * by rising num. show() picks one label through chooseLabel() and then walks the animations, whose
 * `active` flag carries over from one call to the next.
 */
#include "hud/ComboEffects.h"

#include <cstdio>

#include "engine/armature/Armature.h"
#include "engine/armature/ArmatureAnimation.h"
#include "engine/armature/ArmatureDataManager.h"
#include "engine/armature/Bone.h"
#include "engine/core/Log.h"
#include "engine/scene/LabelAtlas.h"

namespace {

std::string comboText(int number, const std::string& suffix) {
    char text[64];
    std::snprintf(text, sizeof text, "%d%s", number, suffix.c_str());
    return text;
}

// The first font with this th wins. The result points into config.ComboFont, so it lasts only as
// long as that list is unchanged; it is null when no font matches.
const COMBOFONT* fontOf(const UiConfigRead& config, int th) {
    for (const COMBOFONT& font : config.ComboFont) {
        if (font.th == th)
            return &font;
    }
    return nullptr;
}

}  // namespace

int ComboEffects::chooseLabel(const std::vector<int>& nums, int combo) {
    // With nums 3, 5 and 8, combo 2 gives -1, 3 gives index 0, 4 gives index 1 and 20 gives index
    // 2.
    if (nums.empty() || combo < nums.front())
        return -1;
    for (size_t i = 0; i < nums.size(); ++i) {
        if (nums[i] >= combo)
            return static_cast<int>(i);
    }
    return static_cast<int>(nums.size()) - 1;
}

void ComboEffects::build(const UiConfigRead& config, engine::Node* hud, engine::Node* effectHolder,
                         const engine::Size& visible) {
    labels_.clear();
    animations_.clear();
    engine::ArmatureDataManager* armatures = engine::ArmatureDataManager::getInstance();
    // The files are registered before any label or animation is built, because Armature::create
    // looks its armature up by name.
    for (const COMBOARM& file : config.ComboArm)
        armatures->addArmatureFileInfo(file.armpath);
    for (const COMBOFONTPARAM& param : config.ComboFontParam)
        buildLabel(config, param, hud, visible);
    for (const COMBOARMPARAM& param : config.ComboArmParam)
        buildAnimation(param, hud, effectHolder, visible);
}

void ComboEffects::buildLabel(const UiConfigRead& config, const COMBOFONTPARAM& param, engine::Node* hud,
                              const engine::Size& visible) {
    COMBOFONTWITHHIT entry;
    entry.num = param.num;
    entry.displayMovement = param.displayname;
    entry.textSuffix = param.addstr;
    entry.armature = engine::Armature::create(param.armname);
    if (!entry.armature) {
        engine::log("ComboEffects: no armature \"%s\"; combo %d shows no label", param.armname.c_str(),
                    param.num);
        // The entry is kept without an armature, so combos in its range show nothing instead of
        // falling to the next label.
        labels_.push_back(entry);
        return;
    }
    engine::Bone* bone = entry.armature->getBone(param.exchangebone);
    const COMBOFONT* font = fontOf(config, param.th);
    // The font supplies the digits and the bone carries them; if either is missing, the armature
    // still plays but shows no count.
    if (font && bone) {
        entry.label = engine::LabelAtlas::create(comboText(param.num, param.addstr), font->picpath,
                                                 font->width, font->heigh, '0');
    }
    if (entry.label) {
        entry.label->setScaleX(param.scalx);
        entry.label->setScaleY(param.scaly);
        entry.label->setAnchorPoint(engine::Vec2(0.5f, 0.5f));
        // `bone` cannot be null here, since a label is created only when the bone was found.
        const engine::Size& size = bone->getContentSize();
        entry.label->setPosition(size.width / 2, size.height / 2);
        entry.label->setRotation(90);
        bone->addDisplay(entry.label, 0);
        bone->changeDisplayWithIndex(0, true);
    }
    entry.armature->setPosition(visible.width * param.persetx, visible.height * param.persety);
    hud->addChild(entry.armature);
    labels_.push_back(entry);
}

void ComboEffects::buildAnimation(const COMBOARMPARAM& param, engine::Node* hud, engine::Node* effectHolder,
                                  const engine::Size& visible) {
    COMBOARMWITHHIT entry;
    entry.num = param.num;
    entry.current = param.current;
    entry.name = param.armname;
    entry.displayMovement = param.displayname;
    entry.armature = engine::Armature::create(param.armname);
    if (entry.armature) {
        entry.armature->setPosition(visible.width * param.persetx, visible.height * param.persety);
        if (entry.current && param.armname == kPopArmature)
            hud->addChild(entry.armature, kPopZ);
        else if (entry.current && effectHolder)
            effectHolder->addChild(entry.armature);
        else
            hud->addChild(entry.armature);
        // Each built armature starts in its idle movement with `active` false, so the first show()
        // decides what plays.
        playIdle(entry);
    } else {
        engine::log("ComboEffects: no armature \"%s\"; combo %d plays no animation", param.armname.c_str(),
                    param.num);
    }
    animations_.push_back(entry);
}

void ComboEffects::show(int combo) {
    showLabel(combo);
    showAnimations(combo);
}

void ComboEffects::showLabel(int combo) {
    // One num is taken per label in the same order, so the index chooseLabel() returns fits
    // labels_ directly.
    std::vector<int> nums;
    for (const COMBOFONTWITHHIT& entry : labels_)
        nums.push_back(entry.num);
    int index = chooseLabel(nums, combo);
    if (index < 0)
        return;
    COMBOFONTWITHHIT& entry = labels_[static_cast<size_t>(index)];
    if (!entry.armature)
        return;
    // The text shows the real count, not the num of the chosen entry: combo 4 on a label with num
    // 5 and suffix "x" reads "4x".
    if (entry.label)
        entry.label->setString(comboText(combo, entry.textSuffix));
    entry.armature->getAnimation()->stop();
    entry.armature->getAnimation()->play(entry.displayMovement);
}

void ComboEffects::playIdle(COMBOARMWITHHIT& entry) {
    // The flags are set before the armature is tested, so an entry without one counts as idle too.
    entry.active = false;
    entry.idlePlayed = true;
    if (!entry.armature)
        return;
    entry.armature->getAnimation()->stop();
    entry.armature->getAnimation()->play(entry.name + "_add");
}

// Needs a non-null armature, which the callers check. It leaves `active` alone: showAnimations()
// sets it for ranged entries and not for current ones.
void ComboEffects::playDisplay(COMBOARMWITHHIT& entry) {
    entry.idlePlayed = false;
    entry.armature->getAnimation()->stop();
    entry.armature->getAnimation()->play(entry.displayMovement);
}

// With ranged entries at 3, 5 and 8, combo 4 passes the first, sending it back to idle if it was
// active, and starts the second because 4 <= 5. Combo 5 then finds the second already active and
// lets it run on. The walk ends at the entry that takes the count.
void ComboEffects::showAnimations(int combo) {
    for (size_t i = 0; i < animations_.size(); ++i) {
        COMBOARMWITHHIT& entry = animations_[i];
        bool last = i + 1 == animations_.size();
        if (i == 0 && combo < entry.num) {
            // Below every range: everything that shows goes back to its idle movement.
            for (COMBOARMWITHHIT& other : animations_) {
                if (other.active)
                    playIdle(other);
            }
            return;
        }
        if (!entry.current) {
            // The last entry also takes the counts above its num, as chooseLabel() does for
            // labels.
            if (combo <= entry.num || last) {
                if (entry.armature && !entry.active) {
                    playDisplay(entry);
                    entry.active = true;
                }
                return;
            }
            if (entry.active)
                playIdle(entry);
            continue;
        }
        // A current entry plays each time the count equals its num and never stays active.
        if (combo == entry.num && !entry.active && entry.armature)
            playDisplay(entry);
        else if (combo != entry.num && entry.active)
            playIdle(entry);
    }
}
