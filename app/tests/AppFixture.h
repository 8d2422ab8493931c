#pragma once
// The application in a fresh working directory with the game's media and a "config" of the
// test's, on the test's clock, with the keys and clicks the screen tests drive it by.

#include <SDL.h>

#include <cstdint>
#include <deque>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "app/App.h"
#include "app/Screens.h"
#include "app/Selecter.h"
#include "app/tests/GameMedia.h"
#include "sgui/Button.h"
#include "sgui/Clock.h"
#include "input/GameSettings.h"
#include "world/Services.h"

namespace trenzel::test {

class AppFixture : public testing::Test {
protected:
    void SetUp() override { sgui::setTickSource([this] { return ticks_; }); }

    void start(const std::string& settings = "shader=0\n")
    {
        namespace fs = std::filesystem;
        std::string pattern = (fs::temp_directory_path() / "trenzel-app-XXXXXX").string();
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        dir_ = pattern;
        before_ = fs::current_path();
        fs::current_path(dir_);
        linkGameMedia(dir_);
        std::ofstream("config") << settings;
        app_ = new App(0, nullptr);
    }

    void TearDown() override
    {
        Services::setGameHooks(nullptr);
        delete app_;
        app_ = nullptr;
        sgui::setTickSource(nullptr);
        if (!dir_.empty()) {
            std::filesystem::current_path(before_);
            std::filesystem::remove_all(dir_);
        }
    }

    // Ends the application as the program does; answers "config" as it was written.
    std::string quit()
    {
        delete app_;
        app_ = nullptr;
        std::ifstream in(dir_ / "config");
        return std::string(std::istreambuf_iterator<char>(in), {});
    }

    // One update; fixtures whose clock runs with the updates override it.
    virtual void updateOnce() { app_->processEvents(); }

    void update(int n = 1)
    {
        for (int i = 0; i < n; ++i)
            updateOnce();
    }

    // Updates until the condition holds, at most `limit` times; answers how many it took.
    // Between updates it waits `untilPauseMs_`, for threads that answer beside the application.
    template <class F>
    int updateUntil(F condition, int limit = 400)
    {
        for (int i = 1; i <= limit; ++i) {
            update();
            if (condition())
                return i;
            if (untilPauseMs_ > 0)
                SDL_Delay(static_cast<Uint32>(untilPauseMs_));
        }
        return -1;
    }

    static void push(Uint8 type, SDLKey key, Uint16 unicode = 0)
    {
        SDL_Event event = {};
        event.type = type;
        event.key.keysym.sym = key;
        event.key.keysym.unicode = unicode;
        ASSERT_EQ(SDL_PushEvent(&event), 0);
    }

    void tap(SDLKey key, Uint16 unicode = 0)
    {
        push(SDL_KEYDOWN, key, unicode);
        push(SDL_KEYUP, key, unicode);
        update();
    }

    // A key held and let go as the devices read it: one update down, then the updates that the
    // cursor's pointer press and release need.
    void hold(SDLKey key)
    {
        SDL_GetKeyState(nullptr)[key] = 1;
        update();
        SDL_GetKeyState(nullptr)[key] = 0;
        update(3);
    }

    static void click(sgui::Window* panel, int id)
    {
        ASSERT_NE(panel, nullptr);
        auto* button = dynamic_cast<sgui::Button*>(panel->findChild(id));
        ASSERT_NE(button, nullptr) << id;
        button->click();
    }

    // The menu cursor's moves.
    enum class Arrow { up, down, left, right };
    // The fewest arrow moves that take the menu cursor from its selection onto the window, found
    // with the cursor's own moves (its selection is put back); none when there is no way.
    static std::optional<std::vector<Arrow>> wayTo(const sgui::Window* target)
    {
        Selecter* cursor = Selecter::instance();
        sgui::Window* from = cursor->getSelected();
        if (!from)
            return std::nullopt;
        std::map<const sgui::Window*, std::vector<Arrow>> ways{{from, {}}};
        std::deque<sgui::Window*> open{from};
        while (!open.empty() && !ways.count(target)) {
            sgui::Window* at = open.front();
            open.pop_front();
            for (Arrow arrow : {Arrow::up, Arrow::down, Arrow::left, Arrow::right}) {
                cursor->setSelected(at);
                switch (arrow) {
                case Arrow::up: cursor->moveUp(); break;
                case Arrow::down: cursor->moveDown(); break;
                case Arrow::left: cursor->moveLeft(); break;
                case Arrow::right: cursor->moveRight(); break;
                }
                sgui::Window* next = cursor->getSelected();
                if (next && !ways.count(next)) {
                    ways[next] = ways[at];
                    ways[next].push_back(arrow);
                    open.push_back(next);
                }
            }
        }
        cursor->setSelected(from);
        if (!ways.count(target))
            return std::nullopt;
        return ways[target];
    }

    // A game started as the start dialog starts it, once the fade is over.
    void enterGame()
    {
        startGame(GameSettings());
        ASSERT_GT(updateUntil([] { return screens().game != nullptr; }), 0);
        update();
    }

    App* app_ = nullptr;
    std::uint32_t ticks_ = 1000;
    int untilPauseMs_ = 0;
    std::filesystem::path dir_;
    std::filesystem::path before_;
};

} // namespace trenzel::test
