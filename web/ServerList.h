#pragma once
// The open network games: one entry per host address, learnt from the connection that
// registers it. The game registers once when its server starts, so an entry lives a fixed time
// from its last registration and then vanishes, whether or not its host said goodbye.

#include <chrono>
#include <map>
#include <mutex>
#include <string>

namespace trenzel::web {

class ServerList {
public:
    using Clock = std::chrono::steady_clock;

    explicit ServerList(Clock::duration lifetime) : lifetime_(lifetime) {}

    // Registers (or renews) the host at address. False for a port outside 1–65535 or a name
    // validName() refuses once cut to 31 bytes (a longer name is cut there, never inside a UTF-8
    // character); nothing changes then.
    bool add(const std::string& address, int port, const std::string& name, Clock::time_point now);
    // Removes the entry of that address, if any.
    void remove(const std::string& address);
    // The live entries as lines "'%s', %d, '%s'\n", ordered by address.
    std::string list(Clock::time_point now);

private:
    struct Entry {
        int port;
        std::string name;
        Clock::time_point expires;
    };
    void dropExpired(Clock::time_point now);

    Clock::duration lifetime_;
    std::mutex mutex_;
    std::map<std::string, Entry> entries_;
};

// A name cut to at most 31 bytes without splitting a UTF-8 sequence.
std::string cutName(const std::string& name);

} // namespace trenzel::web
