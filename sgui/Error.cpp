#include "sgui/Error.h"

namespace sgui {

Error::Error(const std::string& what) : std::runtime_error(what) {}

} // namespace sgui
