#pragma once
// The controls that fast-forward a replay, and how many steps per frame they give.

namespace trenzel {

struct FastForwardControls {
    bool pointerMiddle = false;
    bool pointerRight = false;
    bool pointerLeft = false;
    // The pads and keys that "pad3", "pad1", "pad0" and "key3", "key1", "key0" name.
    bool pad3 = false;
    bool pad1 = false;
    bool pad0 = false;
    bool key3 = false;
    bool key1 = false;
    bool key0 = false;
};

// The first held control wins, in the order of the fields: the third of each kind gives 8 steps,
// the second 4, the first 2; nothing held gives 1.
int fastForwardSteps(const FastForwardControls& held);

// From the installed input devices, with the pads and keys their configuration names. Nothing is
// held without devices.
FastForwardControls readFastForwardControls();

} // namespace trenzel
