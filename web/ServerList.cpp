/*
 * Keeps the entries in a map keyed by address, behind one mutex; add() and list() first sweep out
 * what has expired by the time the caller passes in, so no timer is needed.
 */
#include "web/ServerList.h"

#include "web/Query.h"

namespace trenzel::web {

std::string cutName(const std::string& name)
{
    if (name.size() <= 31)
        return name;
    std::size_t end = 31;
    // name[end] is the first byte left out, and a continuation byte there means the cut would
    // split a character. A two-byte character at bytes 30 and 31 moves end to 30 and is dropped
    // whole.
    while (end > 0 && (static_cast<unsigned char>(name[end]) & 0xC0) == 0x80)
        --end;
    return name.substr(0, end);
}

bool ServerList::add(const std::string& address, int port, const std::string& name, Clock::time_point now)
{
    const std::string cut = cutName(name);
    if (port < 1 || port > 65535 || !validName(cut))
        return false;
    std::lock_guard<std::mutex> lock(mutex_);
    dropExpired(now);
    entries_[address] = Entry{port, cut, now + lifetime_};
    return true;
}

void ServerList::remove(const std::string& address)
{
    std::lock_guard<std::mutex> lock(mutex_);
    entries_.erase(address);
}

std::string ServerList::list(Clock::time_point now)
{
    std::lock_guard<std::mutex> lock(mutex_);
    dropExpired(now);
    std::string out;
    for (const auto& [address, e] : entries_)
        out += "'" + address + "', " + std::to_string(e.port) + ", '" + e.name + "'\n";
    return out;
}

// The caller must already hold mutex_.
void ServerList::dropExpired(Clock::time_point now)
{
    for (auto it = entries_.begin(); it != entries_.end();)
        it = it->second.expires <= now ? entries_.erase(it) : std::next(it);
}

} // namespace trenzel::web
