#pragma once
// Stage 5's weak iterator: a spinning cube of half-extent 25 inside a ring of guards that never
// die of damage. Until the family is built this is its shape only: a plain enemy that its
// controllers leave where it is.

#include "content/BasicEnemy.h"
#include "content/EnemyControler.h"
#include "world/HaveDirection.h"

namespace trenzel {

class WeakIterator : public HaveDirection<Enemy> {
public:
    WeakIterator();
    // Both spins, the cube's and the guard ring's, turn the other way.
    void reverseSpin() { reversed_ = !reversed_; }
    bool isSpinReversed() const { return reversed_; }

private:
    bool reversed_ = false;
};

template <class Self>
class WeakIterator_Controler : public EnemyControler<WeakIterator, Self> {
public:
    WeakIterator_Controler() = default;
};

// Slides in from the side the flag names, fires its row of parallel lasers, then leaves upwards.
class WeakIterator_Sliding : public WeakIterator_Controler<WeakIterator_Sliding> {
public:
    explicit WeakIterator_Sliding(bool side) : side_(side) {}
    bool getSide() const { return side_; }

private:
    bool side_;
};

// Rises into the field, then leaves upwards.
class WeakIterator_Sliding2 : public WeakIterator_Controler<WeakIterator_Sliding2> {
public:
    WeakIterator_Sliding2() = default;
};

// Holds a place and defends it with its own lasers (the last boss's third phase).
class WeakIterator_Defense : public WeakIterator_Controler<WeakIterator_Defense> {
public:
    explicit WeakIterator_Defense(bool side) : side_(side) {}
    bool getSide() const { return side_; }

private:
    bool side_;
};

} // namespace trenzel
