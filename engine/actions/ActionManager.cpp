#include "engine/actions/ActionManager.h"

#include <algorithm>
#include <utility>

#include "engine/actions/Action.h"
#include "engine/core/Check.h"
#include "engine/scene/Node.h"

namespace engine {

namespace {
// Unbinds a removed action (a sequence also unbinds its running part) and drops our reference.
void discard(Action* action) {
    if (action->getTarget())
        action->stop();
    action->release();
}
}  // namespace

struct ActionManager::Element {
    Node* target;
    std::vector<Action*> actions;  // retained; null slots are removed after the update
    bool paused;
    bool dead = false;
};

ActionManager::ActionManager() = default;

ActionManager::~ActionManager() {
    removeAllActions();
}

ActionManager::Element* ActionManager::find(const Node* target) const {
    for (auto& element : elements_) {
        if (element->target == target && !element->dead)
            return element.get();
    }
    return nullptr;
}

void ActionManager::addAction(Action* action, Node* target, bool paused) {
    // One action object drives one target once; running it again would step it twice a frame.
    if (!ENGINE_CHECK(action != nullptr, "ActionManager::addAction: null action") ||
        !ENGINE_CHECK(target != nullptr, "ActionManager::addAction: null target") ||
        !ENGINE_CHECK(!isRunning(action), "ActionManager::addAction: the action is already running"))
        return;
    Element* element = find(target);
    if (!element) {
        elements_.push_back(std::make_unique<Element>(Element{target, {}, paused}));
        element = elements_.back().get();
    }
    action->retain();
    element->actions.push_back(action);
    action->startWithTarget(target);
}

bool ActionManager::isRunning(const Action* action) const {
    for (auto& element : elements_) {
        if (std::find(element->actions.begin(), element->actions.end(), action) != element->actions.end())
            return true;
    }
    return false;
}

void ActionManager::removeAction(Action* action) {
    for (auto& element : elements_) {
        for (Action*& slot : element->actions) {
            if (slot == action) {
                slot = nullptr;
                discard(action);
                if (!updating_)
                    compact();
                return;
            }
        }
    }
}

void ActionManager::removeAllActionsFromTarget(Node* target) {
    Element* element = find(target);
    if (!element)
        return;
    const bool wasUpdating = std::exchange(updating_, true);  // see removeAllActions
    discardActionsOf(element);
    element->dead = true;
    updating_ = wasUpdating;
    if (!updating_)
        compact();
}

void ActionManager::removeActionByTag(int tag, Node* target) {
    Element* element = find(target);
    if (!element)
        return;
    for (Action*& slot : element->actions) {
        if (slot && slot->getTag() == tag) {
            discard(std::exchange(slot, nullptr));
            break;
        }
    }
    if (!updating_)
        compact();
}

void ActionManager::removeAllActions() {
    // A released action may release the last reference to a node, whose destructor removes its
    // own actions or starts new ones: the list must not be compacted or grown under our feet.
    const bool wasUpdating = std::exchange(updating_, true);
    for (size_t i = 0; i < elements_.size(); ++i) {
        discardActionsOf(elements_[i].get());
        elements_[i]->dead = true;
    }
    updating_ = wasUpdating;
    if (!updating_)
        compact();
}

// Index by index: a discarded action's destructor may add actions to the same element.
void ActionManager::discardActionsOf(Element* element) {
    for (size_t j = 0; j < element->actions.size(); ++j) {
        if (Action* action = std::exchange(element->actions[j], nullptr))
            discard(action);
    }
}

Action* ActionManager::getActionByTag(int tag, const Node* target) const {
    Element* element = find(target);
    if (!element)
        return nullptr;
    for (Action* action : element->actions) {
        if (action && action->getTag() == tag)
            return action;
    }
    return nullptr;
}

size_t ActionManager::getNumberOfRunningActionsInTarget(const Node* target) const {
    Element* element = find(target);
    if (!element)
        return 0;
    return static_cast<size_t>(std::count_if(element->actions.begin(), element->actions.end(),
                                             [](Action* a) { return a != nullptr; }));
}

void ActionManager::pauseTarget(Node* target) {
    if (Element* element = find(target))
        element->paused = true;
}

void ActionManager::resumeTarget(Node* target) {
    if (Element* element = find(target))
        element->paused = false;
}

void ActionManager::update(float dt) {
    bool wasUpdating = updating_;
    updating_ = true;
    const size_t elementCount = elements_.size();
    for (size_t i = 0; i < elementCount; ++i) {
        Element* element = elements_[i].get();
        if (element->dead || element->paused)
            continue;
        // Keep the target alive while its actions run: an action may remove it from its parent.
        Node* target = element->target;
        target->retain();
        const size_t actionCount = element->actions.size();
        for (size_t j = 0; j < actionCount && !element->dead; ++j) {
            Action* action = element->actions[j];
            if (!action)
                continue;
            action->retain();
            action->step(dt);
            if (element->actions[j] == action && action->isDone()) {
                action->stop();
                element->actions[j] = nullptr;
                action->release();
            }
            action->release();
        }
        target->release();  // may destroy the target, which removes its element
    }
    updating_ = wasUpdating;
    if (!updating_)
        compact();
}

void ActionManager::compact() {
    for (auto& element : elements_) {
        auto& actions = element->actions;
        actions.erase(std::remove(actions.begin(), actions.end(), nullptr), actions.end());
        if (actions.empty())
            element->dead = true;
    }
    elements_.erase(std::remove_if(elements_.begin(), elements_.end(),
                                   [](const std::unique_ptr<Element>& e) { return e->dead; }),
                    elements_.end());
}

}  // namespace engine
