#pragma once
// Connection failures and handshake refusals of network play. The start dialog shows the text.

#include <stdexcept>
#include <string>

namespace trenzel {

class NetworkError : public std::runtime_error {
public:
    explicit NetworkError(const std::string& what) : std::runtime_error(what) {}
};

} // namespace trenzel
