#include "input/StateCheck.h"

#include "input/Protocol.h"

namespace trenzel {

std::optional<StateCheck::Mismatch> StateCheck::found(int frame, int playerIndex)
{
    found_ = true;
    return Mismatch{frame, playerIndex};
}

std::optional<StateCheck::Mismatch> StateCheck::own(int frame, std::uint64_t hash)
{
    if (found_ || (!own_.empty() && frame <= own_.rbegin()->first))
        return std::nullopt;
    own_[frame] = hash;
    if (own_.size() > maxHeld)
        own_.erase(own_.begin());
    // In ascending player index, so that every machine that sees several names the same one.
    std::optional<Mismatch> first;
    for (auto& p : pending_) {
        std::map<int, std::uint64_t>& held = p.second;
        const auto it = held.find(frame);
        if (!first && it != held.end() && it->second != hash)
            first = Mismatch{frame, p.first};
        held.erase(held.begin(), held.upper_bound(frame));
    }
    return first ? found(first->frame, first->playerIndex) : std::nullopt;
}

std::optional<StateCheck::Mismatch> StateCheck::other(int playerIndex, int frame, std::uint64_t hash)
{
    if (found_ || frame <= 0 || frame % stateLineInterval != 0)
        return std::nullopt;
    const auto mine = own_.find(frame);
    if (mine != own_.end())
        return mine->second == hash ? std::nullopt : found(frame, playerIndex);
    if (!own_.empty() && frame < own_.rbegin()->first)
        return std::nullopt; // older than what is kept, or a frame this machine skipped
    std::map<int, std::uint64_t>& held = pending_[playerIndex];
    if (held.size() < maxHeld)
        held.emplace(frame, hash); // a second hash of the same frame changes nothing
    return std::nullopt;
}

} // namespace trenzel
