/*
 * Runs each TCP connection as a chain of asynchronous steps: read a request, hand it to the
 * service, write the answer, then read again or close. Between steps a connection is owned only by
 * its pending handlers, so it is freed when the last of them is gone. One I/O context serves the
 * worker threads, and a strand per connection keeps its handlers from overlapping. The constructor
 * listens and queues the first accept, start() adds the threads, and stop() ends the service
 * before the I/O context.
 */
#include "web/HttpServer.h"

#include <cstdio>

#include <boost/asio/strand.hpp>
#include <boost/beast/core.hpp>
#include <boost/beast/http.hpp>

namespace trenzel::web {

namespace beast = boost::beast;
namespace http = beast::http;
namespace asio = boost::asio;
using tcp = asio::ip::tcp;

namespace {

std::string peerText(const tcp::endpoint& endpoint)
{
    asio::ip::address a = endpoint.address();
    // An IPv4 client of an IPv6 socket shows up as a mapped address; it is unwrapped so that one
    // client has the same text on either kind of socket.
    if (a.is_v6() && a.to_v6().is_v4_mapped())
        a = asio::ip::make_address_v4(asio::ip::v4_mapped, a.to_v6());
    return a.to_string();
}

const char* reasonFor(int status)
{
    return http::obsolete_reason(static_cast<http::status>(status)).data();
}

class Session : public std::enable_shared_from_this<Session> {
public:
    // Keeps references: the server's options_ is declared before io_, so it outlives the handlers,
    // and the sessions they hold, that io_ destroys.
    Session(tcp::socket socket, WebService& service, const HttpOptions& options)
        : stream_(std::move(socket)), service_(service), options_(options)
    {
    }

    void start()
    {
        boost::system::error_code ignored;
        const tcp::endpoint remote = stream_.socket().remote_endpoint(ignored);
        peer_ = peerText(remote);
        read();
    }

private:
    void read()
    {
        // A parser takes one message, so each request gets a new one. buffer_ is kept, because it
        // may already hold the start of the next request.
        parser_.emplace();
        parser_->header_limit(8 * 1024);
        parser_->body_limit(options_.maxBody);
        // One deadline for the whole request, the wait for its first byte included; data trickling
        // in does not extend it.
        stream_.expires_after(options_.idle);
        http::async_read(stream_, buffer_, *parser_,
                         [self = shared_from_this()](beast::error_code ec, std::size_t) { self->onRead(ec); });
    }

    void onRead(beast::error_code ec)
    {
        if (ec == http::error::end_of_stream || ec == beast::error::timeout || ec == asio::error::connection_reset ||
            ec == asio::error::operation_aborted) {
            close();
            return;
        }
        if (ec == http::error::body_limit) {
            // The rest of the body is still unread, so the connection cannot carry another
            // request.
            reply(413, "rejected: too large\n", false);
            return;
        }
        if (ec) {
            // Whatever was sent cannot be trusted as a request; answer once and hang up.
            if (ec == http::error::partial_message) {
                close();
                return;
            }
            reply(400, "rejected: malformed request\n", false);
            return;
        }
        const http::request<http::string_body>& in = parser_->get();
        Request request;
        request.method = std::string(in.method_string());
        request.target = std::string(in.target());
        request.contentType = std::string(in[http::field::content_type]);
        request.body = in.body();
        request.peer = peer_;
        const bool keepAlive = in.keep_alive();
        const unsigned version = in.version();
        // An upload is answered from a verifier thread: the answer joins this connection's
        // strand, and until then no thread of the server waits for it.
        service_.handle(request, ServerList::Clock::now(), [self = shared_from_this(), keepAlive, version](Response out) {
            asio::post(self->stream_.get_executor(), [self, out = std::move(out), keepAlive, version]() mutable {
                self->reply(out.status, std::move(out.body), keepAlive, out.contentType, version);
            });
        });
    }

    void reply(int status, std::string body, bool keepAlive, const std::string& contentType = "text/plain",
               unsigned version = 11)
    {
        // The write refers to the message until it completes, so the handler shares ownership of
        // it.
        auto response = std::make_shared<http::response<http::string_body>>();
        response->version(version);
        response->result(static_cast<unsigned>(status));
        response->reason(reasonFor(status));
        response->set(http::field::server, "trenzel_web");
        response->set(http::field::content_type, contentType);
        response->body() = std::move(body);
        response->keep_alive(keepAlive);
        response->prepare_payload();
        // A new deadline, so time spent in the service does not count against the write.
        stream_.expires_after(options_.idle);
        http::async_write(stream_, *response,
                          [self = shared_from_this(), response, keepAlive](beast::error_code ec, std::size_t) {
                              if (ec || !keepAlive) {
                                  self->close();
                                  return;
                              }
                              // The next read starts only after this write, so answers leave in
                              // the order of the requests even if a client sends several at once.
                              self->read();
                          });
    }

    void close()
    {
        beast::error_code ignored;
        stream_.socket().shutdown(tcp::socket::shutdown_send, ignored);
        stream_.socket().close(ignored);
    }

    beast::tcp_stream stream_;
    beast::flat_buffer buffer_;
    std::optional<http::request_parser<http::string_body>> parser_;
    WebService& service_;
    const HttpOptions& options_;
    std::string peer_;
};

} // namespace

HttpServer::HttpServer(WebService& service, const HttpOptions& options)
    : service_(service), options_(options), acceptor_(io_), acceptRetry_(io_)
{
    const tcp::endpoint endpoint(asio::ip::make_address(options_.address), options_.port);
    acceptor_.open(endpoint.protocol());
    acceptor_.set_option(asio::socket_base::reuse_address(true));
    acceptor_.bind(endpoint);
    acceptor_.listen(asio::socket_base::max_listen_connections);
    // The pending accept is also what keeps io_.run() from returning at once for lack of work.
    accept();
}

HttpServer::~HttpServer() { stop(); }

unsigned short HttpServer::port() const { return acceptor_.local_endpoint().port(); }

void HttpServer::accept()
{
    acceptor_.async_accept(asio::make_strand(io_), [this](beast::error_code ec, tcp::socket socket) {
        if (ec == asio::error::operation_aborted || !acceptor_.is_open())
            return;
        if (ec) {
            // Out of descriptors, say: accepting again at once fails again at once for as long
            // as connections wait, and would take a whole core doing nothing else. Wait until
            // some close instead.
            if (!acceptFailing_) {
                // Logged once for a run of failures: ten in a row, about a second at 100 ms each,
                // print one line.
                acceptFailing_ = true;
                std::fprintf(stderr, "trenzel_web: accept failed (%s); trying again every %d ms\n",
                             ec.message().c_str(), acceptRetryMs);
                std::fflush(stderr);
            }
            acceptRetry_.expires_after(std::chrono::milliseconds(acceptRetryMs));
            acceptRetry_.async_wait([this](beast::error_code waited) {
                // A cancelled wait arrives with an error and ends the chain of accepts.
                if (!waited)
                    accept();
            });
            return;
        }
        if (acceptFailing_) {
            acceptFailing_ = false;
            std::fprintf(stderr, "trenzel_web: accepting again\n");
            std::fflush(stderr);
        }
        // start() leaves a pending read that holds the session after this temporary pointer goes.
        std::make_shared<Session>(std::move(socket), service_, options_)->start();
        accept();
    });
}

void HttpServer::start()
{
    const int n = options_.threads < 1 ? 1 : options_.threads;
    for (int i = 0; i < n; ++i)
        workers_.emplace_back([this] { io_.run(); });
}

// Must not be called from a worker, which would then join itself. A second call, as from the
// destructor after an explicit stop, finds no workers left to join.
void HttpServer::stop()
{
    // No upload is answered after this, so no answer is posted to the I/O context once it ends.
    service_.stop();
    asio::post(io_, [this] {
        beast::error_code ignored;
        acceptor_.close(ignored);
        acceptRetry_.cancel();
    });
    io_.stop();
    for (std::thread& t : workers_)
        t.join();
    workers_.clear();
}

} // namespace trenzel::web
