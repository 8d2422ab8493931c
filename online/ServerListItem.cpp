/*
 * Builds a list entry for one host; the base reads the name before the member takes it by move.
 */
#include "online/ServerListItem.h"

#include <utility>

#include "input/ChatLog.h"

namespace trenzel {

ServerListItem::ServerListItem(std::string address, std::int32_t port, std::string name)
    : ListItem(ChatLog::widen(name)), address_(std::move(address)), port_(port), name_(std::move(name))
{
}

} // namespace trenzel
