#pragma once
// The three services under "/trenzel/r/": the host list ("server/"), the ranking ("record/")
// and the updates ("update/"). Requests arrive parsed; whatever a request holds is checked
// before it reaches the list, the database or the directory, and a refused request changes
// nothing and is answered with a 4xx status.

#include <string>

#include "web/RankingStore.h"
#include "web/ServerList.h"
#include "web/UpdateDirectory.h"

namespace trenzel::web {

struct Target;

struct Request {
    std::string method; // "GET", "POST", ...
    std::string target; // path and query as sent
    std::string contentType;
    std::string body;
    // The address of the connection's other end ("127.0.0.1"; IPv4 clients of an IPv6 socket
    // as IPv4).
    std::string peer;
};

struct Response {
    int status = 200;
    std::string body;
    std::string contentType = "text/plain; charset=utf-8";
};

class WebService {
public:
    WebService(RankingStore& ranking, ServerList& servers, UpdateDirectory updates)
        : ranking_(ranking), servers_(servers), updates_(std::move(updates))
    {
    }

    Response handle(const Request& request, ServerList::Clock::time_point now);

private:
    Response serverService(const Request& request, const Target& target, ServerList::Clock::time_point now);
    Response recordService(const Request& request, const Target& target);
    Response upload(const Request& request);
    Response updateService(const Request& request, const Target& target);

    RankingStore& ranking_;
    ServerList& servers_;
    UpdateDirectory updates_;
};

} // namespace trenzel::web
