#include "app/FramePacer.h"

#include <SDL.h>

namespace trenzel {

std::uint32_t SdlTickSource::ticks()
{
    return SDL_GetTicks();
}

FramePacer::FramePacer(IPacedClient& client, ITickSource& ticks) : client_(client), ticks_(ticks) {}

FramePacer::Mode FramePacer::chooseMode(bool vsync, bool thirtyFps)
{
    if (thirtyFps)
        return Mode::hz30;
    return vsync ? Mode::retrace : Mode::hz60;
}

void FramePacer::loop()
{
    for (;;) {
        mode_ = chooseMode(client_.isVsyncOn(), client_.is30FpsOn());
        try {
            switch (mode_) {
            case Mode::retrace: loopRetrace(); break;
            case Mode::hz60: loopTimed(period60, 1, false); break;
            case Mode::hz30: loopTimed(period30, 2, true); break;
            }
            return;
        } catch (const AbnormalFrameRate&) {
            client_.turnVsyncOff();
        } catch (const ChangeFrameRate&) {
        }
    }
}

// Times are unsigned and wrap; only differences are compared.
void FramePacer::loopTimed(std::uint32_t period, int updates, bool thirtyFps)
{
    std::uint32_t next = now();
    while (!client_.isQuitting()) {
        const std::uint32_t start = now();
        if (start - next >= period) {
            // Fell behind by a whole period or more: carry on from here, never catch up.
            next = start;
        } else {
            while (now() - next < period)
                ticks_.idle();
            next += period;
        }
        for (int i = 0; i < updates; ++i)
            client_.update();
        client_.draw();
        if (client_.is30FpsOn() != thirtyFps)
            throw ChangeFrameRate();
    }
}

// The buffer swap waits for the retrace, so no timer.
void FramePacer::loopRetrace()
{
    while (!client_.isQuitting()) {
        client_.update();
        client_.draw();
        if (client_.isVsyncOn() && client_.getFrameRate() > maxRetraceRate)
            throw AbnormalFrameRate();
        if (client_.is30FpsOn())
            throw ChangeFrameRate();
    }
}

} // namespace trenzel
