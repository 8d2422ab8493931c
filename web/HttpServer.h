#pragma once
// The HTTP/1.1 side of the web service (Boost.Beast): accepts on one address, reads each
// request with a cap on its header and body, hands it to the service and writes the answer.
// Keep-alive is honoured; the game's client asks for "Connection: Close". A connection that
// stays silent is closed, so a slow client cannot hold a thread's socket forever.

#include <atomic>
#include <chrono>
#include <cstddef>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include <boost/asio/io_context.hpp>
#include <boost/asio/ip/tcp.hpp>
#include <boost/asio/steady_timer.hpp>

#include "web/WebService.h"

namespace trenzel::web {

struct HttpOptions {
    std::string address = "127.0.0.1";
    unsigned short port = 8080;       // 0: any free port (see HttpServer::port())
    std::size_t maxBody = 1 << 20;    // larger uploads are answered 413
    int threads = 4;
    std::chrono::seconds idle{30};
};

class HttpServer {
public:
    // Binds and listens at once; raises boost::system::system_error when it cannot.
    HttpServer(WebService& service, const HttpOptions& options);
    ~HttpServer();
    HttpServer(const HttpServer&) = delete;
    HttpServer& operator=(const HttpServer&) = delete;

    // Starts the worker threads and returns.
    void start();
    // Stops the service's verification, stops accepting and ends every connection; returns when
    // the workers have ended.
    void stop();

    unsigned short port() const;

    // How long accepting pauses after it failed (no descriptor left): the server then waits
    // for connections to close instead of spinning on the failure.
    static constexpr int acceptRetryMs = 100;

private:
    void accept();

    WebService& service_;
    HttpOptions options_;
    boost::asio::io_context io_;
    boost::asio::ip::tcp::acceptor acceptor_;
    boost::asio::steady_timer acceptRetry_;
    bool acceptFailing_ = false; // only the one pending accept's handler touches it
    std::vector<std::thread> workers_;
};

} // namespace trenzel::web
