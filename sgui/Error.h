#pragma once

#include <stdexcept>
#include <string>

namespace sgui {

// Raised by the toolkit; the text names the failing operation.
class Error : public std::runtime_error {
public:
    explicit Error(const std::string& what);
};

} // namespace sgui
