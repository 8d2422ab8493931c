// Any bytes as what a peer sends, cut into reads at points the input chooses: the block reader
// never holds more than its limits, never fails before a limit is passed, and every line it
// hands out parses (or not) into a message that writes and reads back as itself.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "input/BlockReader.h"
#include "input/Protocol.h"

namespace {

using namespace trenzel;

void check(const std::string& line)
{
    InputMessage m;
    if (!parseLine(line, m))
        return;
    if (m.kind < 1 || m.kind > InputMessage::State || m.text.size() > InputMessage::textLimit ||
        m.text.find('\'') != std::string::npos)
        std::abort();
    if (m.kind == InputMessage::ClientStatus && m.text.size() > InputMessage::nameLimit)
        std::abort();
    const std::string written = formatLine(m);
    if (written.find('\n') != std::string::npos || written.size() > 100)
        std::abort();
    InputMessage back;
    if (!parseLine(written, back))
        std::abort();
    // Texts that do not convert ("text: 0 ''") leave the field empty either way; the word of
    // "input" is written as 16 bits.
    InputMessage expected = m;
    if (m.kind == InputMessage::Input)
        expected.values[1] = m.inputWord();
    if (back.kind != expected.kind || back.values != expected.values || back.text != expected.text)
        std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    // The first byte picks the read size, so that blocks are split in many ways.
    if (size == 0)
        return 0;
    const std::size_t chunk = 1 + data[0] % 64;
    const char* bytes = reinterpret_cast<const char*>(data + 1);
    std::size_t left = size - 1;

    BlockReader reader;
    std::vector<std::string> lines;
    while (left > 0) {
        const std::size_t n = left < chunk ? left : chunk;
        const bool ok = reader.feed(bytes, n);
        bytes += n;
        left -= n;
        if (reader.pendingBytes() > BlockReader::maxPendingBytes)
            std::abort();
        if (!ok)
            return 0; // a line longer than the limit: the connection is lost
        while (reader.takeBlock(lines))
            for (const std::string& line : lines) {
                if (line.empty() || line.size() > BlockReader::maxLineLength)
                    std::abort();
                check(line);
            }
    }
    std::string line;
    while (reader.takeLine(line))
        check(line);
    return 0;
}
