#pragma once
// One open host of the web server's list, as the start dialog's drop-down shows it.

#include <cstdint>
#include <string>

#include "sgui/ListItem.h"

namespace trenzel {

class ServerListItem : public sgui::ListItem {
public:
    // The item's text is the name.
    ServerListItem(std::string address, std::int32_t port, std::string name);

    const std::string& getAddress() const { return address_; }
    std::int32_t getPort() const { return port_; }
    const std::string& getName() const { return name_; }

private:
    std::string address_;
    std::int32_t port_;
    std::string name_;
};

} // namespace trenzel
