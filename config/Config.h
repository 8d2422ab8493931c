#pragma once
// The user's settings and the plain-text file "config" that holds them.

#include <array>
#include <cstdint>
#include <string>

#include "vesk/Thread.h"

namespace trenzel {

class IConfig {
public:
    virtual ~IConfig() = default;
    virtual void save() = 0;
    virtual void load() = 0;
    // Guards "scorename" and "port", which network threads read.
    virtual vesk::Mutex& getLock() = 0;
};

// Every setting with its default. load() keeps the defaults for anything the file does not
// name; save() writes every key, replacing the file whole (a failed save keeps the old one).
// Nothing here reports a missing or broken file.
class Config : public IConfig {
public:
    static constexpr int keyCount = 10;   // buttons 0-5, then up, down, right, left
    static constexpr int padCount = 7;    // buttons 0-5, then pause
    static constexpr std::size_t nameLimit = 12;

    // `path` is the settings file, relative to the working directory by default.
    explicit Config(std::string path = "config");
    ~Config() override;

    void save() override;
    void load() override;
    vesk::Mutex& getLock() override { return lock_; }

    const std::string& path() const { return path_; }

    // Cuts a player name to nameLimit bytes (never inside a UTF-8 character) and turns commas
    // into full stops, since the ranking lists are comma-separated.
    static std::string normaliseName(const std::string& name);

    int width() const { return width_; }
    int height() const { return height_; }
    void setResolution(int width, int height) { width_ = width; height_ = height; }
    bool fullscreen() const { return fullscreen_; }
    void setFullscreen(bool on) { fullscreen_ = on; }
    bool vsync() const { return vsync_; }
    void setVsync(bool on) { vsync_ = on; }
    bool exlight() const { return exlight_; }
    void setExlight(bool on) { exlight_ = on; }
    bool shader() const { return shader_; }
    void setShader(bool on) { shader_ = on; }
    bool vertexBuffer() const { return vertexBuffer_; }
    void setVertexBuffer(bool on) { vertexBuffer_ = on; }
    bool simpleBg() const { return simpleBg_; }
    void setSimpleBg(bool on) { simpleBg_ = on; }
    bool noBlur() const { return noBlur_; }
    void setNoBlur(bool on) { noBlur_ = on; }
    bool fps30() const { return fps30_; }
    void setFps30(bool on) { fps30_ = on; }
    float bloom() const { return bloom_; }
    void setBloom(float strength) { bloom_ = strength; }

    // The name and the port take the lock themselves (it is recursive, so a caller that
    // already holds it may call them too).
    std::string scoreName();
    void setScoreName(const std::string& name); // normalised
    std::uint16_t port();
    void setPort(std::uint16_t port);

    bool showFps() const { return showFps_; }
    void setShowFps(bool on) { showFps_ = on; }
    bool showObj() const { return showObj_; }
    void setShowObj(bool on) { showObj_ = on; }
    bool update() const { return update_; }
    void setUpdate(bool on) { update_ = on; }
    int thread() const { return thread_; }
    void setThread(int count); // clamped to 1..8

    // "bgm" and "se" are stored as off flags; the file shows the positive sense.
    bool musicOff() const { return musicOff_; }
    void setMusicOff(bool off) { musicOff_ = off; }
    bool effectsOff() const { return effectsOff_; }
    void setEffectsOff(bool off) { effectsOff_ = off; }
    int bgmVolume() const { return bgmVolume_; }
    void setBgmVolume(int volume) { bgmVolume_ = volume; }
    int seVolume() const { return seVolume_; }
    void setSeVolume(int volume) { seVolume_ = volume; }

    // Index checked: std::out_of_range outside 0..keyCount-1 / 0..padCount-1.
    int key(int index) const { return keys_.at(static_cast<std::size_t>(index)); }
    void setKey(int index, int code) { keys_.at(static_cast<std::size_t>(index)) = code; }
    int pad(int index) const { return pads_.at(static_cast<std::size_t>(index)); }
    void setPad(int index, int button) { pads_.at(static_cast<std::size_t>(index)) = button; }

    int controller() const { return controller_; }
    void setController(int number) { controller_ = number; }
    int daxis1() const { return daxis1_; }
    void setDaxis1(int axis) { daxis1_ = axis; }
    int daxis2() const { return daxis2_; }
    void setDaxis2(int axis) { daxis2_ = axis; }
    int threshold1() const { return threshold1_; }
    void setThreshold1(int value) { threshold1_ = value; }
    int threshold2() const { return threshold2_; }
    void setThreshold2(int value) { threshold2_ = value; }
    bool hat() const { return hat_; }
    void setHat(bool on) { hat_ = on; }

    const std::string& lastServer() const { return lastServer_; }
    void setLastServer(const std::string& address) { lastServer_ = address; }
    std::uint16_t lastPort() const { return lastPort_; }
    void setLastPort(std::uint16_t port) { lastPort_ = port; }
    // The project's web server, "host" or "host:port".
    const std::string& webServer() const { return webServer_; }
    void setWebServer(const std::string& host) { webServer_ = host; }

    // Run-time flags set by the application; never written to the file.
    bool npotUsable() const { return npotUsable_; }
    void setNpotUsable(bool usable) { npotUsable_ = usable; }
    bool audioAvailable() const { return audioAvailable_; }
    void setAudioAvailable(bool available) { audioAvailable_ = available; }

private:
    void applyLine(const char* line);

    std::string path_;
    vesk::Mutex lock_;

    int width_ = 640;
    int height_ = 480;
    bool fullscreen_ = false;
    bool vsync_ = true;
    bool exlight_ = true;
    bool shader_ = false;
    bool vertexBuffer_ = false;
    bool simpleBg_ = false;
    bool noBlur_ = false;
    bool fps30_ = false;
    float bloom_ = 1.0f;
    std::string scoreName_ = "nullpo";
    bool showFps_ = true;
    bool showObj_ = true;
    bool update_ = true;
    int thread_;
    std::uint16_t port_ = 10040;
    bool musicOff_ = false;
    bool effectsOff_ = false;
    int bgmVolume_ = 96;
    int seVolume_ = 96;
    std::array<int, keyCount> keys_ = {122, 120, 118, 99, 97, 115, 273, 274, 275, 276};
    std::array<int, padCount> pads_ = {0, 1, 2, 3, 4, 5, 10};
    int controller_ = 0;
    int daxis1_ = 5;
    int daxis2_ = 5;
    int threshold1_ = 15000;
    int threshold2_ = 15000;
    bool hat_ = false;
    std::string lastServer_ = "192.168.0.1";
    std::uint16_t lastPort_ = 10040;
    std::string webServer_ = "localhost";

    bool npotUsable_ = true;
    bool audioAvailable_ = false;
};

// The settings of this process: the application's, or the ones a tool or test put in; null
// until set. The owner keeps them alive while they are set. Main thread only.
Config* currentConfig();
void setCurrentConfig(Config* config);

} // namespace trenzel
