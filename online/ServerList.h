#pragma once
// The web server's list of open network games ("/trenzel/r/server/"): the host registers itself
// when its input server starts and removes itself when it stops accepting; a joining player
// fetches the list. Narrow strings throughout; the host name is the "webserver" setting.

#include <cstdint>
#include <string>
#include <vector>

#include "input/InputServer.h"

namespace trenzel {

extern const char* const serverListPath; // "/trenzel/r/server/"

// Query values as the web services take them: everything but letters, digits and "-_.~" as
// "%XX" (upper-case hexadecimal) of its bytes.
std::string percentEncode(const std::string& text);

// "<path>?cmd=add&port=<port>&name=<encoded name>".
std::string registerRequest(int port, const std::string& name);
// "<path>?cmd=del".
std::string unregisterRequest();

struct ServerEntry {
    std::string address;
    std::int32_t port = 0;
    std::string name;
};

// The list answer, one host per line "'address', port, 'name'": a line that does not yield all
// three is skipped, as is one whose address is longer than 31 bytes; a name keeps at most 31.
std::vector<ServerEntry> parseServerList(const std::string& body);

// The registration of the host through the web server, for the input server's list threads.
class WebServerList : public IServerList {
public:
    // Reads "port", "scorename" and "webserver" under the settings lock, then sends without it.
    void registerHost() override;
    void unregisterHost() override;
};

// Installs the web list for every input server from now on (false removes it).
void installServerList(bool on);

// The "webserver" setting ("localhost" without settings).
std::string webServerHost();

} // namespace trenzel
