#pragma once

// A bubble as the bottom field sees it: it counts how often it has hit fuzzballs, since every
// further hit of the same bubble is worth more. The board's bubbles implement it.
class FieldBubble {
public:
    virtual ~FieldBubble() = default;

    virtual int getNum() const = 0;
    virtual void setNum(int num) = 0;
};
