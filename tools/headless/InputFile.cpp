/*
 * Turns the text of an input file into game settings and one word stream per participant. The
 * parser goes line by line: it cuts the comment, splits the rest into fields and lets the first
 * field choose the case. Words go to the participant added last, so the order of lines matters.
 * The first bad line throws with its name and number, and no partial result is returned.
 */
#include "tools/headless/InputFile.h"

#include <cerrno>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <stdexcept>

namespace trenzel::headless {

namespace {

// More words than this for one participant are a typing error, not a test.
constexpr long maxWords = 10000000;

[[noreturn]] void fail(const std::string& name, int line, const std::string& reason)
{
    throw std::runtime_error("InputFile::load(): " + name + ": line " + std::to_string(line) + ": " + reason);
}

// A whole field as a number, decimal or 0x hex.
bool toNumber(const std::string& field, long& out)
{
    // strtol would read an empty field as 0 with end at the terminator, and the field would pass
    // as a number.
    if (field.empty())
        return false;
    // strtol sets errno on overflow but does not clear it on success, so an old error would reject
    // a good number.
    errno = 0;
    char* end = nullptr;
    // Base 10 is given explicitly so that a leading zero does not mean octal: "010" is 10. A bare
    // "0x" is too short for hex, stops at the x and is refused.
    const bool hex = field.size() > 2 && field[0] == '0' && (field[1] == 'x' || field[1] == 'X');
    out = std::strtol(field.c_str(), &end, hex ? 16 : 10);
    return errno == 0 && end && *end == '\0';
}

} // namespace

InputFile defaultInputFile()
{
    InputFile file;
    file.settings.seed = 1;
    file.participants.push_back({"player", vesk::Ref<InputStream>(new InputStream)});
    return file;
}

InputFile parseInputFile(const std::string& text, const std::string& name)
{
    InputFile file;
    file.settings.seed = 1;
    std::istringstream lines(text);
    std::string line;
    int number = 0;
    while (std::getline(lines, line)) {
        ++number;
        const std::size_t hash = line.find('#');
        if (hash != std::string::npos)
            line.erase(hash);
        std::istringstream fields(line);
        std::vector<std::string> f;
        for (std::string w; fields >> w;)
            f.push_back(w);
        if (f.empty())
            continue;
        long a = 0, b = 1;
        if (f[0] == "player") {
            if (f.size() != 2)
                fail(name, number, "player needs one name");
            if (file.participants.size() == 4)
                fail(name, number, "at most 4 players");
            file.participants.push_back({f[1], vesk::Ref<InputStream>(new InputStream)});
        } else if (f[0] == "seed" || f[0] == "mode" || f[0] == "stage") {
            // Settings are closed once a participant exists, including one that has no words yet.
            if (!file.participants.empty())
                fail(name, number, f[0] + " after the first player");
            if (f.size() != 2 || !toNumber(f[1], a))
                fail(name, number, f[0] + " needs one number");
            if (f[0] == "seed") {
                if (a < -2147483648L || a > 2147483647L)
                    fail(name, number, "seed out of range");
                file.settings.seed = static_cast<std::int32_t>(a);
            } else if (f[0] == "mode") {
                if (a < 0 || a > 4)
                    fail(name, number, "mode out of range");
                file.settings.mode = static_cast<std::int32_t>(a);
            } else {
                if (a < 0 || a > 5)
                    fail(name, number, "stage out of range");
                file.settings.stage = static_cast<std::int32_t>(a);
            }
        } else if (toNumber(f[0], a)) {
            if (file.participants.empty())
                fail(name, number, "a word before the first player");
            if (a < 0 || a > 0x3FF)
                fail(name, number, "word out of range");
            if (f.size() > 2 || (f.size() == 2 && (!toNumber(f[1], b) || b < 1)))
                fail(name, number, "bad step count");
            InputStream& stream = *file.participants.back().stream;
            // The count is compared with the room left, as adding a huge count to the size could
            // overflow. With 9999990 words held, a count of 10 passes and 11 fails, before
            // anything is appended.
            if (b > maxWords - static_cast<long>(stream.size()))
                fail(name, number, "more than 10000000 words");
            for (long i = 0; i < b; ++i)
                stream.append(static_cast<std::uint16_t>(a));
        } else {
            fail(name, number, "unknown line");
        }
    }
    // A file with settings alone still yields one participant, as defaultInputFile() does.
    if (file.participants.empty())
        file.participants.push_back({"player", vesk::Ref<InputStream>(new InputStream)});
    return file;
}

InputFile loadInputFile(const std::string& path)
{
    // Binary mode may leave a carriage return at the end of a line; splitting into fields drops it
    // as whitespace.
    std::ifstream in(path, std::ios::binary);
    if (!in)
        throw std::runtime_error("InputFile::load(): " + path + ": cannot open");
    std::ostringstream text;
    text << in.rdbuf();
    return parseInputFile(text.str(), path);
}

} // namespace trenzel::headless
