/*
 * Sorts each physics contact by the nodes behind its two fixtures and records the pair for the
 * game rules to act on after the step. BeginContact tries the rules from most specific to most
 * general: bottom field, collectors, props, special bubbles, then the general list, and that order
 * decides where a contact ends up. Nodes are recognised by tag, and a bubble by its sprite's
 * parent. PreSolve and PostSolve change only how a touching pair behaves and whether a flying
 * sprite shows. The lists hold plain fixture pointers, so they must be emptied before those
 * fixtures are destroyed.
 */
#include "board/TouchListener.h"

#include "board/ExhibitionMapLayer.h"
#include "board/Shoot.h"
#include "engine/armature/Armature.h"
#include "engine/scene/Node.h"

namespace {

// Both ends count, so the range 50001 to 50005 accepts 50005. A null node is in no range.
bool hasTagIn(const engine::Node* node, int first, int last) {
    return node && node->getTag() >= first && node->getTag() <= last;
}

}  // namespace

engine::Node* TouchListener::nodeOf(b2Fixture* fixture) {
    if (!fixture) {
        return nullptr;
    }
    // The stored integer is cast back without a type check, so whoever fills the user data must
    // store the address of a Node.
    const uintptr_t bodyData = fixture->GetBody()->GetUserData().pointer;
    if (bodyData) {
        return reinterpret_cast<engine::Node*>(bodyData);
    }
    return reinterpret_cast<engine::Node*>(fixture->GetUserData().pointer);
}

Shoot* TouchListener::bubbleOf(const engine::Node* node) {
    // The tag is tested before the parent is cast, so other children of a bubble, such as its
    // cover, do not count as the bubble.
    if (!node || node->getTag() != kBubbleTag) {
        return nullptr;
    }
    return dynamic_cast<Shoot*>(node->getParent());
}

bool TouchListener::isBubble(const engine::Node* node) {
    return bubbleOf(node) != nullptr;
}

// Row -1 is the whole test, so this holds for a bubble outside the grid whether or not it is
// moving.
bool TouchListener::isFlyingBubble(const engine::Node* node) {
    const Shoot* bubble = bubbleOf(node);
    return bubble && bubble->getRowIndex() == -1;
}

BubbleFunction TouchListener::functionTypeOf(const engine::Node* node) {
    const Shoot* bubble = bubbleOf(node);
    return bubble ? bubble->getBubbleData().funcType : kFunctionNone;
}

// Copies the fixtures instead of keeping the contact, because Box2D owns the contact and may
// destroy it once the touch ends.
void TouchListener::queue(ContactList& list, b2Contact* contact) {
    list.push_back(Contact{contact->GetFixtureA(), contact->GetFixtureB()});
}

void TouchListener::clearAll() {
    // The lists are named one by one, so a list added to the class must be added here too or its
    // entries survive into the next step.
    for (ContactList* list :
         {&contactList, &gatherList, &baoshiList, &shanDianList, &huoQiuList, &zhaDanList, &kongqiList,
          &heiDongList, &caiQiuList, &maoQiuList, &spareList, &wallList, &bucketList}) {
        list->clear();
    }
}

void TouchListener::setLandingCell(const Shoot* flying) {
    if (!mapLayer_ || !flying || !flying->getSprite()) {
        return;
    }
    // The sprite's position is used, not the Shoot node's, and the casts cut off fractions: x
    // 123.9 is looked up as 123.
    const engine::Vec2 at = flying->getSprite()->getPosition();
    mapLayer_->setLandingCell(mapLayer_->GetRowColByPos(static_cast<int>(at.x), static_cast<int>(at.y)));
}

// --- sorting ---

void TouchListener::BeginContact(b2Contact* contact) {
    engine::Node* a = nodeOf(contact->GetFixtureA());
    engine::Node* b = nodeOf(contact->GetFixtureB());
    if (!a || !b) {
        return;
    }
    // True also covers a bottom field contact that was not recorded, so nothing below sees walls,
    // buckets or fuzzballs.
    if (sortBottomField(contact, a, b)) {
        return;
    }
    // A collector is looked at only as the first fixture; the contact goes on to the rules below.
    if (hasTagIn(a, kFirstCollectorTag, kLastCollectorTag)) {
        const Shoot* falling = bubbleOf(b);
        if (falling && falling->getIsfall()) {
            queue(gatherList, contact);
        }
    }
    const Shoot* bubbleA = bubbleOf(a);
    const Shoot* bubbleB = bubbleOf(b);
    // Tested after the bottom field and the collectors, so a bubble marked to be skipped can still
    // be collected or touch a wall.
    if ((bubbleA && bubbleA->getIsSkip()) || (bubbleB && bubbleB->getIsSkip())) {
        return;
    }
    if (sortProps(contact, a, b)) {
        return;
    }
    // Box2D may report the shot as either fixture, so both orders are tried; the second only if
    // the first did not match, which keeps the contact from being queued twice.
    if (sortSpecial(contact, a, b) || sortSpecial(contact, b, a)) {
        return;
    }
    queue(contactList, contact);
    firstContact(contact, a, b);
}

bool TouchListener::sortBottomField(b2Contact* contact, engine::Node* a, engine::Node* b) {
    const struct {
        int first;
        int last;
        ContactList* list;
    } kinds[] = {
        {kFuzzballTag, kFuzzballTag, &maoQiuList},
        {kWallTag, kWallTag, &wallList},
        {kFirstBucketTag, kLastBucketTag, &bucketList},
    };
    // Once either side is a fuzzball, wall or bucket the answer is true, even if the other side is
    // no bubble and nothing is queued.
    for (const auto& kind : kinds) {
        if (hasTagIn(a, kind.first, kind.last)) {
            if (isBubble(b)) {
                queue(*kind.list, contact);
            }
            return true;
        }
        if (hasTagIn(b, kind.first, kind.last)) {
            if (isBubble(a)) {
                queue(*kind.list, contact);
            }
            return true;
        }
    }
    return false;
}

bool TouchListener::sortProps(b2Contact* contact, engine::Node* a, engine::Node* b) {
    // Fireball: passes through, the rules burn what it touched.
    for (auto [flying, touched] : {std::pair{a, b}, std::pair{b, a}}) {
        // A fireball's contact ends here even against something that is no bubble, so it never
        // reaches the general list. Bombs and rainbows do go on to the later rules when they touch
        // no bubble.
        if (isFlyingBubble(flying) && bubbleOf(flying)->getIsHuoQiu()) {
            if (isBubble(touched)) {
                queue(huoQiuList, contact);
            }
            return true;
        }
    }
    for (auto [flying, touched] : {std::pair{a, b}, std::pair{b, a}}) {
        if (isFlyingBubble(flying) && bubbleOf(flying)->getIsZhaDan() && isBubble(touched)) {
            setLandingCell(bubbleOf(flying));
            queue(zhaDanList, contact);
            return true;
        }
    }
    for (auto [flying, touched] : {std::pair{a, b}, std::pair{b, a}}) {
        if (isFlyingBubble(flying) && bubbleOf(flying)->getIsCaiQiu() && isBubble(touched)) {
            Shoot* rainbow = bubbleOf(flying);
            setLandingCell(rainbow);
            queue(caiQiuList, contact);
            rainbow->setIsSkip(true);  // one contact is all a rainbow needs
            return true;
        }
    }
    return false;
}

// Expects the flying bubble first. Only black holes and gems store a landing cell here; false
// sends a plain bubble on to the general list.
bool TouchListener::sortSpecial(b2Contact* contact, engine::Node* flying, engine::Node* touched) {
    if (!isFlyingBubble(flying) || !isBubble(touched)) {
        return false;
    }
    switch (functionTypeOf(touched)) {
        case kFunctionAir:
            queue(kongqiList, contact);
            return true;
        case kFunctionBlackHole:
            setLandingCell(bubbleOf(flying));
            queue(heiDongList, contact);
            return true;
        case kFunctionGem:
            setLandingCell(bubbleOf(flying));
            queue(baoshiList, contact);
            return true;
        case kFunctionLightning:
            queue(shanDianList, contact);
            return true;
        default:
            return false;
    }
}

void TouchListener::firstContact(b2Contact* contact, engine::Node* a, engine::Node* b) {
    // The collision flag works as a latch: the first general contact sets it, and later ones leave
    // the landing cell alone. If both bubbles qualify, the first fixture's is taken.
    const bool aFirst = isFlyingBubble(a) && !bubbleOf(a)->getIsCollision();
    const bool bFirst = !aFirst && isFlyingBubble(b) && !bubbleOf(b)->getIsCollision();
    if (!aFirst && !bFirst) {
        return;
    }
    Shoot* flying = bubbleOf(aFirst ? a : b);
    flying->setIsShootBubble(false);  // the board stops holding its speed
    flying->setIsCollision(true);
    if (flying->getSprite()) {
        flying->getSprite()->setVisible(false);
    }
    flying->setIsReadyShow(false);
    // Box2D enables a contact again at its next update, so this setting lasts for the current step
    // only.
    contact->SetEnabled(false);
    setLandingCell(flying);
    if (bFirst) {
        contact->SetEnabled(true);
    }
}

// Only the general list forgets an ended touch. The other lists keep theirs until they are
// cleared, so a brief touch within a step still reaches the rules.
void TouchListener::EndContact(b2Contact* contact) {
    const Contact ended{contact->GetFixtureA(), contact->GetFixtureB()};
    for (auto it = contactList.begin(); it != contactList.end(); ++it) {
        if (*it == ended) {
            contactList.erase(it);
            return;
        }
    }
}

// --- adjustments ---

void TouchListener::PreSolve(b2Contact* contact, const b2Manifold* oldManifold) {
    (void)oldManifold;
    engine::Node* a = nodeOf(contact->GetFixtureA());
    engine::Node* b = nodeOf(contact->GetFixtureB());
    // A shot passes through air bubbles; the air list pops them.
    if ((isFlyingBubble(a) && functionTypeOf(b) == kFunctionAir) ||
        (isFlyingBubble(b) && functionTypeOf(a) == kFunctionAir)) {
        contact->SetEnabled(false);
    }
    // Falling bubbles pass through each other.
    const Shoot* bubbleA = bubbleOf(a);
    const Shoot* bubbleB = bubbleOf(b);
    // Box2D drops the disabled state after each step, so this is decided anew every time PreSolve
    // runs.
    if (bubbleA && bubbleB && bubbleA->getIsfall() && bubbleB->getIsfall()) {
        contact->SetEnabled(false);
    }
    // A black hole stops the shot dead.
    const struct {
        engine::Node* flying;
        engine::Node* touched;
        b2Fixture* fixture;
    } pairs[] = {{a, b, contact->GetFixtureA()}, {b, a, contact->GetFixtureB()}};
    // Only the velocity is cleared; the contact stays enabled.
    for (const auto& pair : pairs) {
        if (isFlyingBubble(pair.flying) && functionTypeOf(pair.touched) == kFunctionBlackHole) {
            b2Body* body = pair.fixture->GetBody();
            if (body->GetType() != b2_staticBody) {
                body->SetLinearVelocity(b2Vec2(0, 0));
            }
        }
    }
    hideFlyingSprites(a, b);
}

void TouchListener::PostSolve(b2Contact* contact, const b2ContactImpulse* impulse) {
    (void)impulse;
    hideFlyingSprites(nodeOf(contact->GetFixtureA()), nodeOf(contact->GetFixtureB()));
}

// The node tested is the bubble's sprite itself, so hiding it leaves the Shoot node's own
// visibility unchanged. Null nodes are passed over.
void TouchListener::hideFlyingSprites(engine::Node* a, engine::Node* b) {
    for (engine::Node* node : {a, b}) {
        if (isFlyingBubble(node)) {
            node->setVisible(false);
        }
    }
}
