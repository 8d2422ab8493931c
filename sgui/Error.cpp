/*
 * Hands the message to std::runtime_error, whose what() returns it.
 */
#include "sgui/Error.h"

namespace sgui {

Error::Error(const std::string& what) : std::runtime_error(what) {}

InitializeError::InitializeError(const std::string& what) : Error(what) {}

} // namespace sgui
