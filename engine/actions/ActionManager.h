#pragma once

#include <memory>
#include <vector>

namespace engine {

class Action;
class Node;

// Steps every running action once per frame, in order of their targets' first action, then in
// order of running. Actions may stop themselves, other actions or remove their target from the
// tree while they are stepped.
class ActionManager {
public:
    ActionManager();
    ~ActionManager();
    ActionManager(const ActionManager&) = delete;
    ActionManager& operator=(const ActionManager&) = delete;

    void addAction(Action* action, Node* target, bool paused);
    void removeAction(Action* action);
    void removeAllActionsFromTarget(Node* target);
    void removeActionByTag(int tag, Node* target);
    void removeAllActions();
    Action* getActionByTag(int tag, const Node* target) const;
    size_t getNumberOfRunningActionsInTarget(const Node* target) const;
    // True while the action is held here (until it finishes or is removed).
    bool isRunning(const Action* action) const;
    void pauseTarget(Node* target);
    void resumeTarget(Node* target);

    void update(float dt);

private:
    struct Element;
    Element* find(const Node* target) const;
    void compact();
    void discardActionsOf(Element* element);

    std::vector<std::unique_ptr<Element>> elements_;
    bool updating_ = false;
};

}  // namespace engine
