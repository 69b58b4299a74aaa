#pragma once

#include "engine/actions/Action.h"

namespace engine {

// Runs an action again and again until it is stopped; time left over at the end of one round
// is carried into the next.
class RepeatForever : public Action {
public:
    static RepeatForever* create(ActionInterval* action);
    ~RepeatForever() override;

    void startWithTarget(Node* target) override;
    void stop() override;
    void step(float dt) override;
    bool isDone() const override { return false; }

protected:
    RepeatForever() = default;

private:
    ActionInterval* inner_ = nullptr;  // retained
};

}  // namespace engine
