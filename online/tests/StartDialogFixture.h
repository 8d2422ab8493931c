#pragma once
// The running application with its start dialog and other machines on the loopback: a free port,
// a clock that moves after each update, waits long enough for threads that answer beside the
// application, the title's "start", clicks on the dialog's toggles and buttons, and the host
// ending before the other machines.

#include <boost/asio/ip/tcp.hpp>

#include <memory>
#include <vector>

#include "app/Screens.h"
#include "app/TitlePanel.h"
#include "app/tests/AppFixture.h"
#include "input/tests/NetworkMachine.h"
#include "online/StartDialog.h"
#include "sgui/Button.h"
#include "sgui/ToggleButton.h"

namespace trenzel::test {

constexpr int localChoice = 0, serverChoice = 1, clientChoice = 2;

// A loopback port nobody listens on at the moment.
inline int freePort()
{
    boost::asio::io_context io;
    boost::asio::ip::tcp::acceptor a(io, {boost::asio::ip::make_address("127.0.0.1"), 0});
    return a.local_endpoint().port();
}

class StartDialogFixture : public AppFixture {
protected:
    explicit StartDialogFixture(int updateLimit) : updateLimit_(updateLimit) { untilPauseMs_ = 2; }

    void TearDown() override
    {
        // The host goes first: the other machines' waits for its words end with its server.
        delete app_;
        app_ = nullptr;
        machines_.clear();
        AppFixture::TearDown();
    }

    // The clock moves after each update.
    void updateOnce() override
    {
        AppFixture::updateOnce();
        ticks_ += 16;
    }
    // Answers whether the condition came true; connections and services answer on their own
    // threads, so it allows many updates.
    template <class F>
    bool updateUntil(F condition)
    {
        return AppFixture::updateUntil(condition, updateLimit_) > 0;
    }

    // The title's "start" button, as a click.
    StartDialog* open()
    {
        update();
        auto* button = dynamic_cast<sgui::Button*>(screens().title->findChild(TitlePanel::startButton));
        button->click();
        update(2);
        return StartDialog::getOpen();
    }
    // A click on a toggle (it switches itself and tells the dialog) or a button.
    void click(sgui::Button* button)
    {
        ASSERT_NE(button, nullptr);
        if (auto* toggle = dynamic_cast<sgui::ToggleButton*>(button))
            toggle->toggle();
        else
            button->click();
        update(2);
    }

    int port_ = 0;
    std::vector<std::unique_ptr<nettest::Machine>> machines_;

private:
    int updateLimit_;
};

} // namespace trenzel::test
