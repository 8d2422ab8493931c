/*
 * Plays scripted words into a live local game. The constructor gives each participant a session
 * with a new, empty stream; sync() then appends one word to each and moves the shared position on,
 * so the scripts advance together.
 */
#include "tools/headless/ScriptClient.h"

#include <stdexcept>

namespace trenzel::headless {

ScriptClient::ScriptClient(const std::vector<InputClientReplay::Participant>& script)
{
    for (const InputClientReplay::Participant& p : script) {
        sessions_.emplace_back(new Session(static_cast<int>(sessions_.size()), p.name,
                                           vesk::Ref<InputStream>(new InputStream)));
        script_.push_back(p.stream);
    }
}

vesk::Ref<IInputClient::Session> ScriptClient::getSession(int i)
{
    if (i < 0 || i >= getSessionCount())
        throw std::runtime_error("InputClientIP::getSession()");
    return sessions_[static_cast<std::size_t>(i)];
}

void ScriptClient::sendMessage(const InputMessage& message)
{
    if (message.kind != InputMessage::Input)
        applyScreenMessage(message);
}

void ScriptClient::sync()
{
    for (std::size_t i = 0; i < sessions_.size(); ++i) {
        const std::vector<std::uint16_t>& words = script_[i]->getWords();
        const auto given = next_.find(i);
        // A word from setNextWord() replaces the scripted one, which is skipped, not postponed,
        // because position_ advances either way.
        sessions_[i]->getStream()->append(given != next_.end() ? given->second
                                          : position_ < words.size() ? words[position_]
                                                                     : std::uint16_t(0));
    }
    // Cleared so that an override lasts one step.
    next_.clear();
    ++position_;
}

} // namespace trenzel::headless
