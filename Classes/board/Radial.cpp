/*
 * Draws a moving dotted line from the launch position towards the aimed point. The board has to be
 * set before dots can exist, because the dots are added to it as children. The aiming code then
 * sets the cue point and the drawing flag, and each upLine call reads both, works out the angle,
 * walks along the line dot by dot and shows dots until it meets the top limit, a wall or an
 * occupied cell. A change of bubble replaces the whole dot set and switches drawing off.
 */
#include "board/Radial.h"

#include <cmath>
#include <cstdio>

#include "board/BoardHud.h"
#include "board/ExhibitionMapLayer.h"
#include "board/ReadyBubbles.h"
#include "board/Shoot.h"
#include "engine/core/Log.h"
#include "engine/scene/Sprite.h"

Radial* Radial::create() {
    auto* radial = new Radial();
    return engine::autoreleased(radial, radial->init());
}

bool Radial::init() {
    return Node::init();
}

void Radial::SetMapLayer(ExhibitionMapLayer* board) {
    // The board must be stored first, since createDots returns without making anything while
    // board_ is null.
    board_ = board;
    createDots(kPropDot);
}

void Radial::changeColor(Shoot* bubble) {
    setDrawing(false);
    removeDots();
    bool prop = bubble && (bubble->getIsHuoQiu() || bubble->getIsZhaDan() || bubble->getIsCaiQiu());
    if (!bubble || prop) {
        createDots(kPropDot);
        return;
    }
    char picture[128];
    // A name too long for the buffer is cut off rather than overrunning it; if no picture loads
    // under the cut name, createDots falls back to the prop's dots.
    std::snprintf(picture, sizeof picture, "Ray/%s.png", bubble->getArmatureName().c_str());
    createDots(picture);
}

// A kind without its own dot picture aims with the prop's dots; without that too, with empty
// dots, so the guide's logic runs the same.
void Radial::createDots(const std::string& picture) {
    if (!board_) {
        return;
    }
    dotPicture_ = picture;
    for (int i = 0; i <= kDotCount; ++i) {
        engine::Sprite* dot = engine::Sprite::create(picture);
        // Each dot tries its own picture first, so this branch can run for all 21 dots; only dot 0
        // writes the log line.
        if (!dot && picture != kPropDot) {
            if (i == 0) {
                engine::log("Radial: no dot picture \"%s\"; the guide uses \"%s\"", picture.c_str(),
                            kPropDot);
            }
            dotPicture_ = kPropDot;
            dot = engine::Sprite::create(kPropDot);
        }
        if (!dot) {
            dot = engine::Sprite::create();
        }
        dot->setVisible(false);
        board_->addChild(dot, 0);
        dots_.push_back(dot);
    }
}

void Radial::removeDots() {
    for (engine::Sprite* dot : dots_) {
        dot->removeFromParent();
    }
    // The vector holds plain pointers to nodes that have just left their parent, so it is emptied
    // at once.
    dots_.clear();
}

void Radial::hideFrom(int first) {
    // Callers pass i - 1, which is -1 when the very first dot is blocked; that counts as 0 and
    // hides the whole line.
    for (int i = first < 0 ? 0 : first; i < static_cast<int>(dots_.size()); ++i) {
        dots_[i]->setVisible(false);
    }
}

bool Radial::fireballAiming() const {
    Shoot* current = board_->getReadyBubbles() ? board_->getReadyBubbles()->getCurrentBubble() : nullptr;
    return current && current->getIsHuoQiu();
}

float Radial::topLimit() const {
    float panel = board_->getHud() ? board_->getHud()->getUpPannelSize().height : 0;
    return board_->getVisibleSize().height - panel - kTopMargin;
}

float Radial::mirrored(float x) {
    if (x > kRightMirror) {
        return 2 * kRightMirror - x;
    }
    if (x < kLeftMirror) {
        return 2 * kLeftMirror - x;
    }
    return x;
}

engine::Vec2 Radial::getLinePos(int i) const {
    // With phase 10, dot 3 lies 160 along the line. The phase makes the dots seem to flow
    // outwards.
    float distance = kDotSpacing * i + phase_;
    float x = std::cos(angle_) * distance + ballPoint_.x;
    float y = std::sin(angle_) * distance + ballPoint_.y;
    return engine::Vec2(mirrored(x), y);
}

void Radial::upLine() {
    if (!board_) {
        return;
    }
    if (!getDrawing()) {
        for (engine::Sprite* dot : dots_) {
            dot->stopAllActions();
            dot->setVisible(false);
        }
        return;
    }
    ballPoint_ = board_->getReadyPos(1);
    phase_ += kPhaseStep;
    // The phase runs 2, 4 up to 50 and then 0. At 50 each dot sits where its successor stands at
    // phase 0, so the restart does not show as a jump.
    if (phase_ > kPhaseMax) {
        phase_ = 0;
    }
    angle_ = std::atan2(cuePoint_.y - ballPoint_.y, cuePoint_.x - ballPoint_.x);
    const float top = topLimit();
    const bool fireball = fireballAiming();
    for (int i = 0; i <= kDotCount && i < static_cast<int>(dots_.size()); ++i) {
        float x = std::cos(angle_) * kDotSpacing * i + ballPoint_.x;
        float y = std::sin(angle_) * kDotSpacing * i + ballPoint_.y;
        if (y > top) {
            hideFrom(i);
            break;
        }
        // The strip between mirror line and wall is folded back: x = 710 becomes 694, and on the
        // left x = 10 becomes 26.
        if (x > kRightMirror && x < kRightWall) {
            x = 2 * kRightMirror - x;
        }
        if (x >= kRightWall || x < kLeftWall) {
            // The fireball flies through the walls' line of sight: its guide just thins out.
            hideFrom(fireball ? i - 1 : i);
            if (fireball) {
                continue;
            }
            break;
        }
        if (x < kLeftMirror) {
            x = 2 * kLeftMirror - x;
        }
        // The test uses the point without the phase, so the end of the line does not flicker as
        // the dots flow. On a hit, the dot shown one pass earlier is hidden again; a hit at dot 19
        // still takes away dot 18.
        if (!board_->GetRowColIsNullByPos(static_cast<int>(x), static_cast<int>(y))) {
            hideFrom(i - 1);
            break;
        }
        if (i < kShownDots) {
            dots_[i]->setVisible(true);
            dots_[i]->setPosition(getLinePos(i));
        }
    }
    lastCuePoint_ = cuePoint_;
}
