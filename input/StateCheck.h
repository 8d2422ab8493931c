#pragma once
// The check that machines of one network game still compute the same frames: every machine
// sends the state hash of every stateLineInterval-th frame, and each compares the others' with
// its own of the same frame. Either may come first: a peer's hash waits for this machine's, and
// this machine's hashes are kept a while for peers that lag behind.
//
// Holds a bounded number of hashes per machine whatever a peer sends; frames that are no state
// frame, or too old or too far ahead to compare, are ignored.

#include <cstddef>
#include <cstdint>
#include <map>
#include <optional>

namespace trenzel {

class StateCheck {
public:
    struct Mismatch {
        int frame;
        int playerIndex; // the machine whose hash differs from this one's
    };

    // Hashes held per machine, 64 state frames (over a minute): more than any peer can lead or
    // lag, since a client gives up on a stream that runs a minute ahead.
    static constexpr std::size_t maxHeld = 64;

    // Each answers the first mismatch, once: after it everything is ignored.
    std::optional<Mismatch> own(int frame, std::uint64_t hash);
    std::optional<Mismatch> other(int playerIndex, int frame, std::uint64_t hash);
    // The machine left: what it sent waits no more.
    void forget(int playerIndex) { pending_.erase(playerIndex); }
    bool hasMismatch() const { return found_; }

private:
    std::optional<Mismatch> found(int frame, int playerIndex);

    std::map<int, std::uint64_t> own_; // frame to hash, the newest maxHeld
    // Per machine, its hashes of frames this machine has not reached yet.
    std::map<int, std::map<int, std::uint64_t>> pending_;
    bool found_ = false;
};

} // namespace trenzel
