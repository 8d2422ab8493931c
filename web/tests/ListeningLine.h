#pragma once
// The first line a started trenzel_web prints, "listening on ADDRESS:PORT", read from its
// standard output's pipe (which this closes): the port, or std::runtime_error with the line.

#include <stdexcept>
#include <string>

#include <unistd.h>

namespace trenzel::web::test {

inline int readListeningPort(int fd)
{
    std::string line;
    char c;
    while (::read(fd, &c, 1) == 1 && c != '\n')
        line.push_back(c);
    ::close(fd);
    const std::size_t colon = line.rfind(':');
    if (line.rfind("listening on ", 0) != 0 || colon == std::string::npos)
        throw std::runtime_error("the server did not start: " + line);
    return std::stoi(line.substr(colon + 1));
}

} // namespace trenzel::web::test
