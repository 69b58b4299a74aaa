#pragma once

#include <vector>

#include <box2d/box2d.h>

#include "bottom/ToyDown.h"
#include "data/BumperQiuCSVData.h"

class BoardHud;
class ExhibitionMapLayer;
class Shoot;

namespace engine {
class Node;
}

// The board's contact listener. Box2D calls it inside the world step, where bodies must not be
// created or destroyed, so it only sorts contacts into lists by what touched what, stores the
// landing cell of a flying bubble and adjusts contacts that must not push. The rule engine
// empties the lists after each step.
class TouchListener : public b2ContactListener {
public:
    // One recorded contact: its two fixtures in the order Box2D reported them.
    struct Contact {
        b2Fixture* fixtureA = nullptr;
        b2Fixture* fixtureB = nullptr;
        bool operator==(const Contact& other) const {
            return fixtureA == other.fixtureA && fixtureB == other.fixtureB;
        }
    };
    using ContactList = std::vector<Contact>;

    // Tags of the nodes the sorting recognises.
    static constexpr int kBubbleTag = 8888;
    static constexpr int kCeilingTag = 9999;
    static constexpr int kWallTag = 65824;
    static constexpr int kFuzzballTag = ToyDown::kHolderTag;
    static constexpr int kFirstCollectorTag = 50001;
    static constexpr int kLastCollectorTag = 50005;
    static constexpr int kFirstBucketTag = 50011;
    static constexpr int kLastBucketTag = 50015;

    TouchListener() = default;
    ~TouchListener() override = default;

    void BeginContact(b2Contact* contact) override;
    void EndContact(b2Contact* contact) override;
    void PreSolve(b2Contact* contact, const b2Manifold* oldManifold) override;
    void PostSolve(b2Contact* contact, const b2ContactImpulse* impulse) override;

    void SetGameScene(engine::Node* scene) { gameScene_ = scene; }
    void SetGameLayer(BoardHud* hud) { gameLayer_ = hud; }
    void SetMapLayer(ExhibitionMapLayer* board) { mapLayer_ = board; }

    // Empties all thirteen lists.
    void clearAll();

    // The node of a fixture: its body's user data, else the fixture's own (the wall markers).
    static engine::Node* nodeOf(b2Fixture* fixture);
    // The bubble whose sprite is the node, or null.
    static Shoot* bubbleOf(const engine::Node* node);

    // The thirteen lists, in this order.
    ContactList contactList;   // general: a flying bubble with a plain bubble or the ceiling
    ContactList gatherList;    // a falling bubble touching a collector (collector first)
    ContactList baoshiList;    // a flying bubble touching a gem
    ContactList shanDianList;  // a flying bubble touching a lightning bubble
    ContactList huoQiuList;    // a flying fireball touching a bubble
    ContactList zhaDanList;    // a flying bomb touching a bubble
    ContactList kongqiList;    // a flying bubble touching an air bubble
    ContactList heiDongList;   // a flying bubble touching a black hole
    ContactList caiQiuList;    // a flying rainbow touching a bubble
    ContactList maoQiuList;    // a bubble touching a fuzzball
    ContactList spareList;     // filled by nothing
    ContactList wallList;      // a bubble touching a side wall
    ContactList bucketList;    // a bubble touching a bucket

private:
    // Sorting rules, each true when it decided the contact.
    bool sortBottomField(b2Contact* contact, engine::Node* a, engine::Node* b);
    bool sortProps(b2Contact* contact, engine::Node* a, engine::Node* b);
    bool sortSpecial(b2Contact* contact, engine::Node* flying, engine::Node* touched);
    void firstContact(b2Contact* contact, engine::Node* a, engine::Node* b);
    void setLandingCell(const Shoot* flying);
    static void hideFlyingSprites(engine::Node* a, engine::Node* b);

    static bool isBubble(const engine::Node* node);
    static bool isFlyingBubble(const engine::Node* node);
    static BubbleFunction functionTypeOf(const engine::Node* node);
    static void queue(ContactList& list, b2Contact* contact);

    engine::Node* gameScene_ = nullptr;
    BoardHud* gameLayer_ = nullptr;
    ExhibitionMapLayer* mapLayer_ = nullptr;
};
