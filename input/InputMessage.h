#pragma once
// One protocol line in memory: what the game and the screens tell the input client, and what
// the clients and the server exchange.

#include <array>
#include <cstdint>
#include <string>

namespace trenzel {

struct InputMessage {
    // KEEP THESE NUMBERS: they are the message kinds of the wire protocol.
    enum Kind : std::int32_t {
        Query = 1,
        Response = 2,
        Entry = 3,
        Accept = 4,
        Reject = 5,
        Close = 6,
        Start = 7,
        End = 8,
        Pause = 9,
        Resume = 10,
        ClientStatus = 11,
        Input = 12,
        Text = 13,
        // Not of the original thirteen: a reader that knows only those finds no message in its
        // line and ignores it, as it ignores every line that matches no form.
        State = 14,
    };

    static constexpr std::size_t valueCount = 5;
    static constexpr std::size_t textLimit = 63;  // bytes of a text field
    static constexpr std::size_t nameLimit = 31;  // bytes of the name in "clientstatus"

    std::int32_t kind = 0;
    // The integer fields in protocol order; the first is the player index in every kind that
    // carries one. Unused fields are 0.
    std::array<std::int32_t, valueCount> values{};
    std::string text;

    std::int32_t playerIndex() const { return values[0]; }
    std::uint16_t inputWord() const { return static_cast<std::uint16_t>(values[1]); }
    // "state": the frame and the state hash after it (its high and low halves in values 2, 3).
    std::int32_t stateFrame() const { return values[1]; }
    std::uint64_t stateHash() const
    {
        return static_cast<std::uint64_t>(static_cast<std::uint32_t>(values[2])) << 32 |
               static_cast<std::uint32_t>(values[3]);
    }

    static InputMessage makeInput(int playerIndex, std::uint16_t word);
    static InputMessage makePause(int playerIndex);
    static InputMessage makeResume(int playerIndex);
    static InputMessage makeEnd(int playerIndex);
    static InputMessage makeClose(int playerIndex);
    static InputMessage makeAccept(int playerIndex);
    static InputMessage makeStart(int playerIndex, int mode, int stage, int seed, int delay);
    // Texts are cut to textLimit bytes, the status name to nameLimit.
    static InputMessage makeText(int playerIndex, const std::string& text);
    static InputMessage makeClientStatus(int playerIndex, int ping, const std::string& name);
    static InputMessage makeState(int playerIndex, int frame, std::uint64_t hash);
    static InputMessage makeQuery(const std::string& text);
    static InputMessage makeResponse(const std::string& text);
    static InputMessage makeEntry(const std::string& name);
    static InputMessage makeReject(const std::string& reason);
};

} // namespace trenzel
