#pragma once
// The slot of a screen or dialog of which at most one is open at a time: a pointer that the
// window fills while it is open. A second one is refused with the window's own error text; a
// window leaves its slot when it is closed (it is gone at once, though the toolkit deletes it
// later) and again, harmlessly, when it is destroyed.

#include <stdexcept>

namespace sgui {

// Raises std::runtime_error(error) when the slot holds a window.
template <class T>
void requireVacant(T* slot, const char* error)
{
    if (slot)
        throw std::runtime_error(error);
}

// Fills the slot with the window, after requireVacant.
template <class T, class U>
void takeSlot(T*& slot, U* window, const char* error)
{
    requireVacant(slot, error);
    slot = window;
}

// Empties the slot when the window holds it, and leaves another's; answers whether it held it.
template <class T, class U>
bool leaveSlot(T*& slot, const U* window)
{
    if (slot != window)
        return false;
    slot = nullptr;
    return true;
}

} // namespace sgui
