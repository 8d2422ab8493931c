#pragma once
// One GET on a thread of its own, so that a dialog keeps drawing while it waits.

#include <atomic>
#include <memory>
#include <string>

#include "vesk/HTTPRequest.h"
#include "vesk/Thread.h"

namespace vesk {

// Set the host and the path, launch(), poll isFinished() from the owner's thread (typically
// once a frame), then read request()'s status and body. The owner may drop the object at any
// time: a request still running finishes on its own and touches nothing of the object.
class HTTPRequestAsync : public Thread {
public:
    HTTPRequestAsync();
    HTTPRequestAsync(const std::string& host, const std::string& path);
    ~HTTPRequestAsync() override;

    void setHost(const std::string& host) { state_->host = host; }
    void setPath(const std::string& path) { state_->path = path; }
    const std::string& host() const { return state_->host; }
    const std::string& path() const { return state_->path; }

    // Read only after isFinished(); until then the thread owns it.
    HTTPRequest& request() { return *state_->request; }

    // Set when the request is over, whatever the outcome (also when no thread could be made).
    bool isFinished() const { return state_->finished.load(std::memory_order_acquire); }

    // Returns once the thread holds what it works on.
    void launch() override;
    int run() override;

private:
    // Shared with the running thread, which may outlive this object.
    struct State {
        std::string host;
        std::string path;
        Ref<HTTPRequest> request{new HTTPRequest};
        std::atomic<bool> finished{false};
        Semaphore taken;
    };
    std::shared_ptr<State> state_ = std::make_shared<State>();
};

} // namespace vesk
