#pragma once
// The paced main loop: 60 updates per second in every mode, whatever the draw rate.

#include <cstdint>
#include <exception>

namespace trenzel {

// Where the loop reads the time. ticks() counts milliseconds like SDL_GetTicks() and may wrap.
class ITickSource {
public:
    virtual ~ITickSource() = default;
    virtual std::uint32_t ticks() = 0;
    // Called on every turn of the wait for the next period. The real source does nothing: the loop
    // spins for the best resolution the millisecond counter gives.
    virtual void idle() = 0;
};

// SDL's tick counter.
class SdlTickSource : public ITickSource {
public:
    std::uint32_t ticks() override;
    void idle() override {}
};

// What the loop drives: the application.
class IPacedClient {
public:
    virtual ~IPacedClient() = default;
    virtual bool isQuitting() = 0;
    virtual void update() = 0;
    virtual void draw() = 0;
    virtual bool isVsyncOn() = 0;
    virtual bool is30FpsOn() = 0;
    virtual void turnVsyncOff() = 0;
    // Draws counted in the last complete second.
    virtual int getFrameRate() = 0;
};

class FramePacer {
public:
    // The mode loops end with one of these; loop() then chooses the mode again.
    class AbnormalFrameRate : public std::exception {
    public:
        const char* what() const noexcept override { return "App::AbnormalFrameRate"; }
    };
    class ChangeFrameRate : public std::exception {
    public:
        const char* what() const noexcept override { return "App::ChangeFrameRate"; }
    };

    enum class Mode { retrace, hz60, hz30 };

    // Periods in thirds of a millisecond: 60 Hz is exactly 50, 30 Hz exactly 100.
    static constexpr std::uint32_t period60 = 50;
    static constexpr std::uint32_t period30 = 100;
    // Above this many draws a second the retrace sync is not in force.
    static constexpr int maxRetraceRate = 100;

    FramePacer(IPacedClient& client, ITickSource& ticks);

    static Mode chooseMode(bool vsync, bool thirtyFps);

    // Runs until the client quits.
    void loop();
    Mode getMode() const { return mode_; }

private:
    std::uint32_t now() { return ticks_.ticks() * 3u; }
    void loopTimed(std::uint32_t period, int updates, bool thirtyFps);
    void loopRetrace();

    IPacedClient& client_;
    ITickSource& ticks_;
    Mode mode_ = Mode::hz60;
};

} // namespace trenzel
