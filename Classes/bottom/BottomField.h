#pragma once

class FieldBubble;

namespace engine {
class Node;
}

// What the rule engine asks of the bottom field below the grid: the collectors that catch
// falling bubbles and the fuzzballs that grow with clearing shots. The bottom field implements
// it; the rule engine keeps a non-owning pointer and skips every call while none is set.
class BottomField {
public:
    virtual ~BottomField() = default;

    // A falling bubble dropped into the collector with this tag: score it.
    virtual void playTubeBall(int collectorTag) = 0;
    // A shot cleared bubbles: add or grow a fuzzball.
    virtual void addMaoQiuBall() = 0;
    // A shot cleared nothing: take a fuzzball away.
    virtual void deleteMaoQiu() = 0;
    // A bubble hit the fuzzball whose holder node is `fuzzball`: let that fuzzball score it.
    virtual void addFuzzballScore(engine::Node* fuzzball, FieldBubble* bubble) = 0;
};
