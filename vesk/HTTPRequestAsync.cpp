#include "vesk/HTTPRequestAsync.h"

namespace vesk {

HTTPRequestAsync::HTTPRequestAsync() = default;

HTTPRequestAsync::HTTPRequestAsync(const std::string& host, const std::string& path)
{
    state_->host = host;
    state_->path = path;
}

HTTPRequestAsync::~HTTPRequestAsync() = default;

void HTTPRequestAsync::launch()
{
    if (getHandle())
        return;
    Thread::launch();
    if (getHandle())
        state_->taken.wait();
    else
        state_->finished.store(true, std::memory_order_release);
}

int HTTPRequestAsync::run()
{
    const std::shared_ptr<State> state = state_;
    state->taken.post();
    // From here on only `state` is used: the owner may have let this object go.
    try {
        get(state->host, state->path, *state->request);
    } catch (...) {
        // A failed request shows only as its result.
    }
    state->finished.store(true, std::memory_order_release);
    return 0;
}

} // namespace vesk
