#pragma once
// A stand-in for the web server's list service on a loopback port: every request's first line
// is kept, and each is answered with the status and body set at the time.

#include <atomic>
#include <chrono>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include <boost/asio/io_context.hpp>
#include <boost/asio/ip/tcp.hpp>
#include <boost/asio/read_until.hpp>
#include <boost/asio/streambuf.hpp>
#include <boost/asio/write.hpp>

namespace onlinetest {

class ServerListService {
public:
    ServerListService() : acceptor_(io_, {boost::asio::ip::make_address("127.0.0.1"), 0})
    {
        thread_ = std::thread([this] { serve(); });
    }
    ~ServerListService()
    {
        stopping_ = true;
        boost::system::error_code ec;
        // Wakes the blocking accept.
        boost::asio::ip::tcp::socket wake(io_);
        wake.connect(acceptor_.local_endpoint(), ec);
        thread_.join();
    }

    // "127.0.0.1:<port>", as the "webserver" setting takes it.
    std::string host() const { return "127.0.0.1:" + std::to_string(acceptor_.local_endpoint().port()); }

    void answer(int status, const std::string& body)
    {
        std::lock_guard<std::mutex> g(lock_);
        status_ = status;
        body_ = body;
    }
    // While held, requests wait for their answer.
    void hold(bool on) { held_ = on; }
    // The paths asked for so far, in order.
    std::vector<std::string> paths()
    {
        std::lock_guard<std::mutex> g(lock_);
        return paths_;
    }
    // Waits (bounded) until `count` requests came.
    bool waitForRequests(std::size_t count, int ms = 10000)
    {
        const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
        while (std::chrono::steady_clock::now() < end) {
            if (paths().size() >= count)
                return true;
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        return false;
    }

private:
    void serve()
    {
        while (!stopping_) {
            boost::asio::ip::tcp::socket socket(io_);
            boost::system::error_code ec;
            acceptor_.accept(socket, ec);
            if (stopping_ || ec)
                continue;
            boost::asio::streambuf in;
            boost::asio::read_until(socket, in, "\r\n\r\n", ec);
            if (ec)
                continue;
            std::istream lines(&in);
            std::string method, path;
            lines >> method >> path;
            while (held_ && !stopping_)
                std::this_thread::sleep_for(std::chrono::milliseconds(2));
            int status;
            std::string body;
            {
                std::lock_guard<std::mutex> g(lock_);
                paths_.push_back(path);
                status = status_;
                body = body_;
            }
            const std::string reply = "HTTP/1.1 " + std::to_string(status) + " X\r\nContent-Length: " +
                                      std::to_string(body.size()) + "\r\nConnection: close\r\n\r\n" + body;
            boost::asio::write(socket, boost::asio::buffer(reply), ec);
            socket.shutdown(boost::asio::ip::tcp::socket::shutdown_both, ec);
        }
    }

    boost::asio::io_context io_;
    boost::asio::ip::tcp::acceptor acceptor_;
    std::thread thread_;
    std::atomic<bool> stopping_{false};
    std::atomic<bool> held_{false};
    std::mutex lock_;
    int status_ = 200;
    std::string body_;
    std::vector<std::string> paths_;
};

} // namespace onlinetest
