#include "config/Config.h"

#include <cerrno>
#include <cstdarg>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <array>
#include <memory>
#include <string>

#include "vesk/FileSystem.h"
#include "vesk/platform/Platform.h"

namespace trenzel {

namespace {

constexpr int threadMin = 1;
constexpr int threadMax = 8;
constexpr std::size_t lineLimit = 255;

int clampThread(int count)
{
    return count < threadMin ? threadMin : count > threadMax ? threadMax : count;
}

// The parsers below behave like sscanf with "key=%d", "key=%f" and "key=%[^\n]" on a C string,
// without sscanf's undefined behaviour on out-of-range numbers (those saturate instead).

// "key0", "key1", ...
template <std::size_t N>
std::array<std::string, N> indexedNames(const char* prefix)
{
    std::array<std::string, N> names;
    for (std::size_t i = 0; i < N; ++i)
        names[i] = prefix + std::to_string(i);
    return names;
}

// The text after `key` and '=' when the line starts with them, else null.
const char* afterKey(const char* line, const char* key)
{
    // Every line is tried against every key: the first letter turns most of them away.
    if (line[0] != key[0])
        return nullptr;
    std::size_t n = std::strlen(key);
    if (std::strncmp(line, key, n) != 0 || line[n] != '=')
        return nullptr;
    return line + n + 1;
}

// Like "%d": optional white space, sign, decimal digits. `end` receives the first unread char.
bool parseInt(const char* text, int& value, const char** end = nullptr)
{
    char* stop = nullptr;
    errno = 0;
    long v = std::strtol(text, &stop, 10);
    if (stop == text)
        return false;
    if (v > INT_MAX)
        v = INT_MAX;
    if (v < INT_MIN)
        v = INT_MIN;
    value = static_cast<int>(v);
    if (end)
        *end = stop;
    return true;
}

bool parseFloat(const char* text, float& value)
{
    char* stop = nullptr;
    float v = std::strtof(text, &stop);
    if (stop == text)
        return false;
    value = v;
    return true;
}

// Like "%[^\n]": at least one character, up to the line end.
bool parseText(const char* text, std::string& value)
{
    std::size_t n = std::strcspn(text, "\n");
    if (n == 0)
        return false;
    value.assign(text, n);
    return true;
}

// printf into a growing text.
void print(std::string& out, const char* format, ...) __attribute__((format(printf, 2, 3)));
void print(std::string& out, const char* format, ...)
{
    char line[lineLimit + 64];
    std::va_list args;
    va_start(args, format);
    const int n = std::vsnprintf(line, sizeof line, format, args);
    va_end(args);
    if (n < 0)
        return;
    if (static_cast<std::size_t>(n) < sizeof line) {
        out.append(line, static_cast<std::size_t>(n));
        return;
    }
    std::string longer(static_cast<std::size_t>(n) + 1, '\0');
    va_start(args, format);
    std::vsnprintf(&longer[0], longer.size(), format, args);
    va_end(args);
    longer.resize(static_cast<std::size_t>(n));
    out += longer;
}

struct FileCloser {
    void operator()(std::FILE* f) const { std::fclose(f); }
};
using File = std::unique_ptr<std::FILE, FileCloser>;

} // namespace

Config::Config(std::string path)
    : path_(std::move(path)), thread_(clampThread(vesk::processorCount()))
{
}

Config::~Config() = default;

std::string Config::normaliseName(const std::string& name)
{
    std::string out = name;
    if (out.size() > nameLimit) {
        std::size_t cut = nameLimit;
        // Back up to the start of a UTF-8 character the cut would split; bytes that are not
        // UTF-8 are cut plainly.
        for (std::size_t back = 1; back <= 3 && back <= cut; ++back) {
            unsigned char c = static_cast<unsigned char>(out[cut - back]);
            if ((c & 0xC0) == 0x80)
                continue;
            if ((c & 0xC0) == 0xC0) {
                std::size_t length = (c & 0xE0) == 0xC0 ? 2 : (c & 0xF0) == 0xE0 ? 3 : 4;
                if (back < length)
                    cut -= back;
            }
            break;
        }
        out.resize(cut);
    }
    for (char& c : out)
        if (c == ',')
            c = '.';
    return out;
}

std::string Config::scoreName()
{
    vesk::ScopedLock hold(lock_);
    return scoreName_;
}

void Config::setScoreName(const std::string& name)
{
    std::string normalised = normaliseName(name);
    vesk::ScopedLock hold(lock_);
    scoreName_ = std::move(normalised);
}

std::uint16_t Config::port()
{
    vesk::ScopedLock hold(lock_);
    return port_;
}

void Config::setPort(std::uint16_t port)
{
    vesk::ScopedLock hold(lock_);
    port_ = port;
}

void Config::setThread(int count)
{
    thread_ = clampThread(count);
}

// Every key is tried, in the order of the file; each one that matches is applied.
void Config::applyLine(const char* line)
{
    // A line without '=' names no key.
    if (!std::strchr(line, '='))
        return;
    const char* v = nullptr;
    int n = 0;
    auto flag = [&](const char* key, bool& target) {
        if ((v = afterKey(line, key)) && parseInt(v, n))
            target = n != 0;
    };
    auto number = [&](const char* key, int& target) {
        if ((v = afterKey(line, key)) && parseInt(v, n))
            target = n;
    };
    auto port16 = [&](const char* key, std::uint16_t& target) {
        if ((v = afterKey(line, key)) && parseInt(v, n))
            target = static_cast<std::uint16_t>(static_cast<unsigned>(n) & 0xFFFFu);
    };
    auto text = [&](const char* key, std::string& target) {
        if ((v = afterKey(line, key)))
            parseText(v, target);
    };

    if ((v = afterKey(line, "resolution"))) {
        int w = 0, h = 0;
        const char* rest = nullptr;
        if (parseInt(v, w, &rest) && *rest == 'x' && parseInt(rest + 1, h)) {
            width_ = w;
            height_ = h;
        }
    }
    flag("fullscreen", fullscreen_);
    flag("vsync", vsync_);
    flag("exlight", exlight_);
    flag("shader", shader_);
    flag("vertex_buffer", vertexBuffer_);
    flag("simplebg", simpleBg_);
    flag("noblur", noBlur_);
    flag("30fps", fps30_);
    if ((v = afterKey(line, "bloom")))
        parseFloat(v, bloom_);
    text("scorename", scoreName_);
    flag("show_fps", showFps_);
    flag("show_obj", showObj_);
    flag("update", update_);
    if ((v = afterKey(line, "thread")) && parseInt(v, n))
        thread_ = clampThread(n);
    port16("port", port_);
    if ((v = afterKey(line, "bgm")) && parseInt(v, n))
        musicOff_ = n == 0;
    if ((v = afterKey(line, "se")) && parseInt(v, n))
        effectsOff_ = n == 0;
    number("bgm_volume", bgmVolume_);
    number("se_volume", seVolume_);
    // Named once, not for every line read.
    static const auto keyNames = indexedNames<keyCount>("key");
    static const auto padNames = indexedNames<padCount>("pad");
    for (int i = 0; i < keyCount; ++i)
        number(keyNames[static_cast<std::size_t>(i)].c_str(), keys_[static_cast<std::size_t>(i)]);
    for (int i = 0; i < padCount; ++i)
        number(padNames[static_cast<std::size_t>(i)].c_str(), pads_[static_cast<std::size_t>(i)]);
    number("controller", controller_);
    number("daxis1", daxis1_);
    number("daxis2", daxis2_);
    number("threshold1", threshold1_);
    number("threshold2", threshold2_);
    flag("hat", hat_);
    text("last_server", lastServer_);
    port16("last_port", lastPort_);
    text("webserver", webServer_);
}

void Config::load()
{
    File file(std::fopen(path_.c_str(), "rb"));
    if (!file)
        return;
    vesk::ScopedLock hold(lock_);
    // At most lineLimit characters of a line count; the rest of a longer line is skipped so
    // that it cannot pass for a line of its own. A NUL ends the line's text early, as it
    // would for sscanf.
    std::string line;
    line.reserve(lineLimit + 1);
    int c = 0;
    while (c != EOF) {
        line.clear();
        while ((c = std::getc(file.get())) != EOF && c != '\n')
            if (line.size() < lineLimit)
                line.push_back(static_cast<char>(c));
        if (c == EOF && line.empty())
            break;
        applyLine(line.c_str());
    }
    scoreName_ = normaliseName(scoreName_);
}

// FIELD ORDER AND FORMATS ARE THE FILE FORMAT: other programs (the settings program) read
// and write the same file. Append new keys at the end only.
void Config::save()
{
    vesk::ScopedLock hold(lock_);
    std::string f;
    print(f, "resolution=%dx%d\n", width_, height_);
    print(f, "fullscreen=%d\n", fullscreen_ ? 1 : 0);
    print(f, "vsync=%d\n", vsync_ ? 1 : 0);
    print(f, "exlight=%d\n", exlight_ ? 1 : 0);
    print(f, "shader=%d\n", shader_ ? 1 : 0);
    print(f, "vertex_buffer=%d\n", vertexBuffer_ ? 1 : 0);
    print(f, "simplebg=%d\n", simpleBg_ ? 1 : 0);
    print(f, "noblur=%d\n", noBlur_ ? 1 : 0);
    print(f, "30fps=%d\n", fps30_ ? 1 : 0);
    print(f, "bloom=%f\n", static_cast<double>(bloom_));
    print(f, "scorename=%s\n", scoreName_.c_str());
    print(f, "show_fps=%d\n", showFps_ ? 1 : 0);
    print(f, "show_obj=%d\n", showObj_ ? 1 : 0);
    print(f, "update=%d\n", update_ ? 1 : 0);
    print(f, "thread=%d\n", thread_);
    print(f, "port=%d\n", static_cast<int>(port_));
    print(f, "bgm=%d\n", musicOff_ ? 0 : 1);
    print(f, "se=%d\n", effectsOff_ ? 0 : 1);
    print(f, "bgm_volume=%d\n", bgmVolume_);
    print(f, "se_volume=%d\n", seVolume_);
    for (int i = 0; i < keyCount; ++i)
        print(f, "key%d=%d\n", i, keys_[static_cast<std::size_t>(i)]);
    for (int i = 0; i < padCount; ++i)
        print(f, "pad%d=%d\n", i, pads_[static_cast<std::size_t>(i)]);
    print(f, "controller=%d\n", controller_);
    print(f, "daxis1=%d\n", daxis1_);
    print(f, "daxis2=%d\n", daxis2_);
    print(f, "threshold1=%d\n", threshold1_);
    print(f, "threshold2=%d\n", threshold2_);
    print(f, "hat=%d\n", hat_ ? 1 : 0);
    print(f, "last_server=%s\n", lastServer_.c_str());
    print(f, "last_port=%d\n", static_cast<int>(lastPort_));
    print(f, "webserver=%s\n", webServer_.c_str());
    // Written whole or not at all: a kill or a full disk keeps the old settings.
    vesk::replaceFile(path_, f);
}

namespace {
Config* current = nullptr;
} // namespace

Config* currentConfig() { return current; }

void setCurrentConfig(Config* config) { current = config; }

} // namespace trenzel
