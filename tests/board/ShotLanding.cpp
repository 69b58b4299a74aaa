/*
 * Turns contacts recorded by the listener into bubbles fixed in the grid. contactStep gathers the
 * flying shots, empties the lists, then passes each shot to fixShot, which settles on a cell and
 * swaps the shot for a new grid bubble. Both work through the board pointer stored by init, so
 * init must succeed first.
 */
#include "board/ShotLanding.h"

#include <algorithm>

#include "board/ExhibitionMapLayer.h"
#include "board/Shoot.h"
#include "engine/armature/Armature.h"

ShotLanding* ShotLanding::create(ExhibitionMapLayer* board) {
    ShotLanding* rules = new ShotLanding();
    return engine::autoreleased(rules, rules->init(board));
}

bool ShotLanding::init(ExhibitionMapLayer* board) {
    if (!Node::init() || !board) {
        return false;
    }
    board_ = board;
    return true;
}

Shoot* ShotLanding::flyingBubbleOf(const TouchListener::Contact& contact) {
    // Either fixture may belong to the shot, so both are tried.
    for (b2Fixture* fixture : {contact.fixtureA, contact.fixtureB}) {
        Shoot* bubble = TouchListener::bubbleOf(TouchListener::nodeOf(fixture));
        if (bubble && !bubble->isInGrid() && bubble->getIsMoving()) {
            return bubble;
        }
    }
    return nullptr;
}

void ShotLanding::contactStep(float dt) {
    (void)dt;
    TouchListener* listener = board_->getListener();
    if (!listener) {
        return;
    }
    if (!board_->getIsFinished()) {
        // Every shot found before anything changes: fixing one destroys its fixtures, which
        // other recorded contacts still name.
        struct Landing {
            Shoot* shot;
            bool fromLandingCell;  // the listener stored the cell; else it is the nearest free one
        };
        std::vector<Landing> landings;
        auto collect = [&landings](const TouchListener::ContactList& list, bool fromLandingCell) {
            for (const TouchListener::Contact& contact : list) {
                Shoot* shot = flyingBubbleOf(contact);
                // A shot touching two bubbles appears in two contacts; without this check it would
                // be fixed again after its removal.
                bool known = std::any_of(landings.begin(), landings.end(),
                                         [shot](const Landing& landing) { return landing.shot == shot; });
                if (shot && !known) {
                    landings.push_back({shot, fromLandingCell});
                }
            }
        };
        // The first list naming a shot decides its flag, so one also in shanDianList keeps the
        // landing cell.
        collect(listener->contactList, true);
        collect(listener->zhaDanList, true);
        collect(listener->caiQiuList, true);
        collect(listener->heiDongList, true);
        collect(listener->baoshiList, true);
        collect(listener->shanDianList, false);
        listener->clearAll();
        const RowColF landing = board_->getLandingCell();
        for (const Landing& found : landings) {
            // (-1, -1) fails IsValidPos, which makes fixShot search from the shot's position.
            // Should two shots share the landing cell, the second finds it taken and searches
            // likewise.
            fixShot(found.shot, found.fromLandingCell ? landing.toRowCol() : RowCol(-1, -1));
        }
    }
    // Also reached on a finished board, whose contacts are dropped without landing anything.
    listener->clearAll();
}

Shoot* ShotLanding::fixShot(Shoot* shot, RowCol cell) {
    if (!IsValidPos(cell.row, cell.col) || board_->getBubble(cell.row, cell.col)) {
        const engine::Vec2 at = shot->getSprite() ? shot->getSprite()->getPosition() : shot->getPosition();
        cell = board_->GetRowColByPos(static_cast<int>(at.x), static_cast<int>(at.y)).toRowCol();
        if (board_->getBubble(cell.row, cell.col)) {
            return nullptr;  // the grid is full
        }
    }
    // Copied before the removal, since the new bubble is built from it.
    const BUBBLE_DATA data = shot->getBubbleData();
    shot->removeBubble2();
    return board_->fixBubble(data, cell);
}
