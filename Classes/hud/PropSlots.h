#pragma once

// The HUD's three prop slots, without nodes: which prop each shows and sells, the stock shown on
// it, and which one is on the ready bubble. Choosing a slot spends its prop and gives back the
// one chosen before; the next shot clears the choice, the prop stays spent. The HUD writes the
// counts back to the player's stock and opens the purchase dialog when a slot answers Buy.
class PropSlots {
public:
    static constexpr int kSlots = 3;

    // What a touch on a slot's picture comes to.
    enum class Touch {
        Reselect,  // the slot's prop is on the ready bubble already
        Select,    // the prop is now on the ready bubble, paid from the stock
        Buy,       // the stock is empty: open the purchase of the slot's prop
    };

    static bool isSlot(int slot) { return slot >= 1 && slot <= kSlots; }

    // The prop numbers (indexes into the configuration's "skillitems") of slots 1 to 3.
    void setProps(int first, int second, int third);
    int getProp(int slot) const { return isSlot(slot) ? props_[slot - 1] : 0; }
    // The stock of a slot's prop as the player's data holds it; negatives count as 0.
    void setCount(int slot, int count);
    int getCount(int slot) const { return isSlot(slot) ? counts_[slot - 1] : 0; }
    bool isSelected(int slot) const { return isSlot(slot) && selected_[slot - 1]; }

    // A touch on slot 1, 2 or 3; Select has changed the selection and the counts already.
    Touch touch(int slot);
    // Replaces the selection: every slot chosen until now gets its prop back, every slot of the
    // new selection pays one.
    void changeSelection(bool first, bool second, bool third);
    // The shot is fired: nothing is chosen any more.
    void clearSelection();

private:
    int props_[kSlots] = {0, 1, 2};
    int counts_[kSlots] = {0, 0, 0};
    bool selected_[kSlots] = {false, false, false};
};
