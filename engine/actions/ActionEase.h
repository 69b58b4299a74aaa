#pragma once

#include "engine/actions/Action.h"

namespace engine {

// Runs an action with its time bent by an easing curve.
class ActionEase : public ActionInterval {
public:
    ~ActionEase() override;
    void startWithTarget(Node* target) override;
    void stop() override;
    void update(float t) override;
    ActionInterval* getInnerAction() const { return inner_; }

protected:
    ActionEase() = default;
    bool initWithAction(ActionInterval* action);
    virtual float ease(float t) const = 0;

private:
    ActionInterval* inner_ = nullptr;  // retained
};

}  // namespace engine
