#pragma once

#include <stdexcept>
#include <string>

namespace sgui {

// Raised by the toolkit; the text names the failing operation.
class Error : public std::runtime_error {
public:
    explicit Error(const std::string& what);
};

// A resource the toolkit needs (a font) could not be set up.
class InitializeError : public Error {
public:
    explicit InitializeError(const std::string& what);
};

} // namespace sgui
