// Any bytes as the headless runner's input file: it either yields settings and words within
// their bounds, or raises the loader's error naming the file and a line.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <stdexcept>
#include <string>

#include "tools/headless/InputFile.h"

using namespace trenzel;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string text(reinterpret_cast<const char*>(data), size);
    headless::InputFile file;
    try {
        file = headless::parseInputFile(text, "fuzz");
    } catch (const std::runtime_error& e) {
        if (std::string(e.what()).rfind("InputFile::load(): fuzz: line ", 0) != 0)
            std::abort();
        return 0;
    }
    const GameSettings& s = file.settings;
    if (s.mode < 0 || s.mode > 4 || s.stage < 0 || s.stage > 5 || file.participants.empty() ||
        file.participants.size() > 4)
        std::abort();
    for (const auto& p : file.participants) {
        // The loader's own limit on a participant's words.
        if (!p.stream || p.stream->size() > 10000000)
            std::abort();
        for (std::uint16_t w : p.stream->getWords())
            if (w > 0x3FF)
                std::abort();
    }
    return 0;
}
