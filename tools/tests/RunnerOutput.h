#pragma once
// What the headless runner prints, read back by the tests that compare it with the windowed game.

#include <cstdint>
#include <cstdio>
#include <map>
#include <sstream>
#include <string>

namespace trenzel::test {

// "frame F hash H ..." lines, by frame.
inline std::map<int, std::uint64_t> hashesOf(const std::string& out)
{
    std::map<int, std::uint64_t> hashes;
    std::istringstream lines(out);
    for (std::string line; std::getline(lines, line);) {
        int frame = 0;
        unsigned long long hash = 0;
        if (std::sscanf(line.c_str(), "frame %d hash %llx", &frame, &hash) == 2)
            hashes[frame] = hash;
    }
    return hashes;
}

} // namespace trenzel::test
