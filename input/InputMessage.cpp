/*
 * Builds the messages that the game, the clients and the server exchange. Each factory goes
 * through make(), which sets the kind and values[0] and leaves the other fields at their defaults;
 * those that carry only a text reach it through makeWithText(), which also cuts the text. The
 * other values are filled by position, so their order must agree with the accessors in the header.
 */
#include "input/InputMessage.h"

namespace trenzel {

namespace {

InputMessage make(std::int32_t kind, std::int32_t player = 0)
{
    InputMessage m;
    m.kind = kind;
    m.values[0] = player;
    return m;
}

InputMessage makeWithText(std::int32_t kind, const std::string& text)
{
    InputMessage m = make(kind);
    // The limit counts bytes: a text of 70 keeps its first 63, and a shorter or empty one passes
    // unchanged.
    m.text = text.substr(0, InputMessage::textLimit);
    return m;
}

} // namespace

InputMessage InputMessage::makeInput(int playerIndex, std::uint16_t word)
{
    InputMessage m = make(Input, playerIndex);
    // Widening from 16 unsigned bits keeps the value, so 0xFFFF is stored as 65535 and inputWord()
    // gets it back.
    m.values[1] = word;
    return m;
}

InputMessage InputMessage::makePause(int playerIndex) { return make(Pause, playerIndex); }
InputMessage InputMessage::makeResume(int playerIndex) { return make(Resume, playerIndex); }
InputMessage InputMessage::makeEnd(int playerIndex) { return make(End, playerIndex); }
InputMessage InputMessage::makeClose(int playerIndex) { return make(Close, playerIndex); }
InputMessage InputMessage::makeAccept(int playerIndex) { return make(Accept, playerIndex); }

InputMessage InputMessage::makeStart(int playerIndex, int mode, int stage, int seed, int delay)
{
    InputMessage m = make(Start, playerIndex);
    m.values[1] = mode;
    m.values[2] = stage;
    m.values[3] = seed;
    m.values[4] = delay;
    return m;
}

InputMessage InputMessage::makeText(int playerIndex, const std::string& text)
{
    InputMessage m = makeWithText(Text, text);
    // makeWithText() leaves the index at 0, so it is set afterwards.
    m.values[0] = playerIndex;
    return m;
}

InputMessage InputMessage::makeClientStatus(int playerIndex, int ping, const std::string& name)
{
    InputMessage m = make(ClientStatus, playerIndex);
    m.values[1] = ping;
    m.text = name.substr(0, nameLimit);
    return m;
}

InputMessage InputMessage::makeState(int playerIndex, int frame, std::uint64_t hash)
{
    InputMessage m = make(State, playerIndex);
    m.values[1] = frame;
    // Each half is kept as a signed 32-bit field: hash 0x0000000180000000 gives 1 here and
    // -2147483648 below. stateHash() casts back to unsigned before joining them, so no sign bits
    // spill into the high half.
    m.values[2] = static_cast<std::int32_t>(static_cast<std::uint32_t>(hash >> 32));
    m.values[3] = static_cast<std::int32_t>(static_cast<std::uint32_t>(hash));
    return m;
}

InputMessage InputMessage::makeQuery(const std::string& text) { return makeWithText(Query, text); }
InputMessage InputMessage::makeResponse(const std::string& text)
{
    return makeWithText(Response, text);
}
InputMessage InputMessage::makeEntry(const std::string& name) { return makeWithText(Entry, name); }
InputMessage InputMessage::makeReject(const std::string& reason)
{
    return makeWithText(Reject, reason);
}

} // namespace trenzel
