/*
 * Walks the world's bodies to learn which fixtures still exist, then stores the nodes and bubbles
 * behind the listed contacts whose two fixtures are among them. find() then answers from that
 * record by comparing contacts.
 */
#include "rules/ContactSnapshot.h"

#include <unordered_set>

#include <box2d/box2d.h>

#include "board/Shoot.h"

void ContactSnapshot::capture(b2World* world, const std::vector<const TouchListener::ContactList*>& lists) {
    entries_.clear();
    if (!world) {
        return;
    }
    // Membership only: the entries keep the order of their lists.
    std::unordered_set<const b2Fixture*> alive;
    for (b2Body* body = world->GetBodyList(); body; body = body->GetNext()) {
        for (b2Fixture* fixture = body->GetFixtureList(); fixture; fixture = fixture->GetNext()) {
            alive.insert(fixture);
        }
    }
    for (const TouchListener::ContactList* list : lists) {
        for (const TouchListener::Contact& contact : *list) {
            // This test comes before nodeOf() gets the fixtures, so a pointer left over from a
            // destroyed body is only compared as a value. A contact already stored, from this list
            // or an earlier one, keeps its first record.
            if (!alive.count(contact.fixtureA) || !alive.count(contact.fixtureB) || find(contact)) {
                continue;
            }
            Parts parts;
            parts.nodeA = TouchListener::nodeOf(contact.fixtureA);
            parts.nodeB = TouchListener::nodeOf(contact.fixtureB);
            parts.bubbleA = TouchListener::bubbleOf(parts.nodeA.get());
            parts.bubbleB = TouchListener::bubbleOf(parts.nodeB.get());
            entries_.emplace_back(contact, std::move(parts));
        }
    }
}

const ContactSnapshot::Parts* ContactSnapshot::find(const TouchListener::Contact& contact) const {
    for (const auto& entry : entries_) {
        if (entry.first == contact) {
            return &entry.second;
        }
    }
    return nullptr;
}
