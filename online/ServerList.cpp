/*
 * Builds the add and delete requests for the web server's list of hosts, sends them, and parses
 * the list's text answer back into entries. WebServerList gathers settings, or defaults when there
 * are none, into finished strings and passes them to send, which drops the answer. The single
 * static instance is what installServerList hands to the input servers.
 */
#include "online/ServerList.h"

#include <cstdio>
#include <sstream>

#include "config/Config.h"
#include "vesk/HTTPRequest.h"
#include "world/Services.h"

namespace trenzel {

const char* const serverListPath = "/trenzel/r/server/";

namespace {

WebServerList webList;

void send(const std::string& host, const std::string& path)
{
    vesk::HTTPRequest request;
    // A std::exception from the request ends here, so a failed registration does not throw into
    // the caller's thread.
    try {
        vesk::get(host, path, request); // the answer means nothing to the host
    } catch (const std::exception&) {
    }
}

} // namespace

std::string percentEncode(const std::string& text)
{
    static const char hex[] = "0123456789ABCDEF";
    std::string out;
    for (char ch : text) {
        // Where char is signed, a byte such as 0xE3 would be negative and c >> 4 an index below
        // zero; unsigned it gives hex[14] and hex[3], "%E3".
        const unsigned char c = static_cast<unsigned char>(ch);
        if ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' ||
            c == '_' || c == '.' || c == '~') {
            out.push_back(ch);
        } else {
            out.push_back('%');
            out.push_back(hex[c >> 4]);
            out.push_back(hex[c & 0xF]);
        }
    }
    return out;
}

std::string registerRequest(int port, const std::string& name)
{
    return std::string(serverListPath) + "?cmd=add&port=" + std::to_string(port) + "&name=" +
           percentEncode(name);
}

std::string unregisterRequest() { return std::string(serverListPath) + "?cmd=del"; }

std::vector<ServerEntry> parseServerList(const std::string& body)
{
    std::vector<ServerEntry> out;
    std::istringstream in(body);
    for (std::string line; std::getline(in, line);) {
        // Room for the 31 bytes each scan width admits plus the terminator, so size and width
        // change together. An empty '' matches no %[ and drops the line.
        char address[32] = {};
        char name[32] = {};
        int port = 0;
        // The widths stop an over-long address before its closing quote (no match); a long
        // name is simply cut, as nothing after it is needed.
        if (std::sscanf(line.c_str(), "'%31[^']', %d, '%31[^']'", address, &port, name) != 3)
            continue;
        out.push_back(ServerEntry{address, port, name});
    }
    return out;
}

std::string webServerHost()
{
    Config* config = Services::getConfig();
    if (!config)
        return "localhost";
    vesk::ScopedLock lock(config->getLock());
    return config->webServer();
}

void WebServerList::registerHost()
{
    std::string host = "localhost";
    std::string path;
    if (Config* config = Services::getConfig()) {
        vesk::ScopedLock lock(config->getLock());
        host = config->webServer();
        path = registerRequest(config->port(), config->scoreName());
    } else {
        path = registerRequest(10040, "nullpo");
    }
    send(host, path);
}

void WebServerList::unregisterHost() { send(webServerHost(), unregisterRequest()); }

// The pointer refers to a static object, so no thread's end or dialog's closing invalidates it.
void installServerList(bool on) { setServerList(on ? &webList : nullptr); }

} // namespace trenzel
