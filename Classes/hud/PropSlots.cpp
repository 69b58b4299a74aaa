/*
 * Moves props between the stock counts and the selection, so that a chosen slot has already paid
 * for its prop.
 */
#include "hud/PropSlots.h"

void PropSlots::setProps(int first, int second, int third) {
    props_[0] = first;
    props_[1] = second;
    props_[2] = third;
}

void PropSlots::setCount(int slot, int count) {
    if (isSlot(slot))
        counts_[slot - 1] = count < 0 ? 0 : count;
}

PropSlots::Touch PropSlots::touch(int slot) {
    // Tested before the stock: choosing the last prop leaves count 0, and that slot must answer
    // Reselect, not Buy.
    if (isSelected(slot))
        return Touch::Reselect;
    if (getCount(slot) <= 0)
        return Touch::Buy;
    changeSelection(slot == 1, slot == 2, slot == 3);
    return Touch::Select;
}

void PropSlots::changeSelection(bool first, bool second, bool third) {
    const bool next[kSlots] = {first, second, third};
    // Choosing slot 2 while slot 1 is chosen turns counts 2 and 5 into 3 and 4.
    for (int i = 0; i < kSlots; ++i) {
        if (selected_[i])
            ++counts_[i];  // the prop chosen before goes back to the stock
        if (next[i])
            --counts_[i];
        selected_[i] = next[i];
    }
}

void PropSlots::clearSelection() {
    for (bool& selected : selected_)
        selected = false;
}
