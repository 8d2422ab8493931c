#pragma once
// The start dialog: how to play (alone, hosting a network game, joining one), the difficulty
// mode and the stage, and the start. Hosting creates the input server and connects this machine
// to it like any other player; joining connects to a typed address or to a host of the web
// server's list. Connections and the list request run on their own threads and are polled once
// a frame, so the dialog keeps drawing. At most one exists. Main thread only.

#include <array>
#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>

#include "sgui/Dialog.h"
#include "vesk/Thread.h"
#include "input/GameSettings.h"

namespace sgui {
class Button;
class Combo;
class Edit;
class Label;
class ToggleButton;
} // namespace sgui

namespace vesk {
class HTTPRequestAsync;
}

namespace trenzel {

class InputClientIP;

class StartDialog : public sgui::Dialog {
public:
    // Control numbers.
    static constexpr int dialogId = 105;
    static constexpr int localId = 106;
    static constexpr int serverId = 107;
    static constexpr int clientId = 108;
    static constexpr int addressId = 109;
    static constexpr int portId = 110;
    static constexpr int connectAddressId = 111;
    static constexpr int connectListId = 113;
    static constexpr int firstModeId = 114;   // "light" ... "future": 114 to 118
    static constexpr int firstStageId = 119;  // "all stage", "stage 1" ... "stage 5": 119 to 124
    static constexpr int startId = 127;
    static constexpr int modeCount = 5;
    static constexpr int stageCount = 5;

    // One connection attempt. Once dropped it keeps what it works on and never reports.
    class ConnectThread : public vesk::Thread {
    public:
        ConnectThread(std::shared_ptr<InputClientIP> client, std::string host, int port);
        // Abandons a running attempt; it ends on its own.
        ~ConnectThread() override;
        // Returns once the thread holds what it works on.
        void launch() override;
        // The handshake, then the client's network thread; or the error's text.
        int run() override;

        // Connected and the client's thread runs.
        bool isDone() const;
        // Why the attempt ended; empty while it runs or when it succeeded.
        std::string getErrorText() const;
        const std::string& getHost() const { return state_->host; }
        int getPort() const { return state_->port; }
        const std::shared_ptr<InputClientIP>& getClient() const { return state_->client; }

    private:
        struct State {
            std::shared_ptr<InputClientIP> client;
            std::string host;
            int port = 0;
            mutable std::mutex lock;
            std::string errorText; // under lock
            bool done = false;     // under lock
            std::atomic<bool> abandoned{false};
            vesk::Semaphore taken;
        };
        std::shared_ptr<State> state_ = std::make_shared<State>();
    };

    // Raises std::runtime_error "StartDialog::StartDialog()" while another is open.
    explicit StartDialog(sgui::Window* parent);
    // Drops the list request and the connect thread without waiting; the current input server
    // and client stay, for the game that may have started from here.
    ~StartDialog() override;

    // The open dialog, or null.
    static StartDialog* getOpen();

    bool handleEvent(sgui::Event* event) override;
    // The children, then the connect thread's and the list request's outcomes.
    void update() override;
    // Closing abandons hosting or joining: the current input server and client go.
    void close() override;

    const GameSettings& getSettings() const { return settings_; }
    sgui::Window* getNetworkGroup() const { return networkGroup_; }
    sgui::Window* getModeGroup() const { return modeGroup_; }
    sgui::Window* getClientGroup() const { return clientGroup_; }
    sgui::Window* getDelayGroup() const { return delayGroup_; }
    // 0 "local", 1 "server", 2 "client".
    sgui::ToggleButton* getNetworkButton(int choice) const { return networkButtons_.at(static_cast<std::size_t>(choice)); }
    // Null for a mode that is not offered.
    sgui::ToggleButton* getModeButton(int mode) const { return modeButtons_.at(static_cast<std::size_t>(mode)); }
    // 0 "all stage", 1 to 5 the single stages (null while that stage is not cleared).
    sgui::ToggleButton* getStageButton(int stage) const { return stageButtons_.at(static_cast<std::size_t>(stage)); }
    sgui::Button* getStartButton() const { return startButton_; }
    sgui::Edit* getDelayEdit() const { return delayEdit_; }
    sgui::Edit* getAddressEdit() const { return addressEdit_; }
    sgui::Edit* getPortEdit() const { return portEdit_; }
    sgui::Button* getConnectAddressButton() const { return connectAddressButton_; }
    sgui::Button* getConnectListButton() const { return connectListButton_; }
    sgui::Label* getStatusLabel() const { return statusLabel_; }
    sgui::Combo* getServerCombo() const { return serverCombo_; }
    const std::shared_ptr<ConnectThread>& getConnectThread() const { return connectThread_; }
    bool isListPending() const { return listRequest_ != nullptr; }

private:
    void chooseNetwork(int choice);
    void chooseMode(int mode);
    void chooseStage(int stage);
    void connectClicked();
    void connectListClicked();
    void startClicked();

    void dropNetwork();
    void startServer();
    void connectTo(const std::string& host, int port);
    void pollConnect();
    void requestServerList();
    void pollServerList();
    void refreshStageButtons();
    void showMessage(const std::wstring& title, const std::wstring& text);

    GameSettings settings_;
    std::shared_ptr<ConnectThread> connectThread_;
    std::shared_ptr<vesk::HTTPRequestAsync> listRequest_;

    sgui::Window* networkGroup_;
    sgui::Window* modeGroup_;
    sgui::Window* clientGroup_;
    sgui::Window* delayGroup_;
    std::array<sgui::ToggleButton*, 3> networkButtons_{};
    std::array<sgui::ToggleButton*, modeCount> modeButtons_{};
    std::array<sgui::ToggleButton*, stageCount + 1> stageButtons_{};
    sgui::Button* startButton_ = nullptr;
    sgui::Edit* delayEdit_ = nullptr;
    sgui::Edit* addressEdit_ = nullptr;
    sgui::Edit* portEdit_ = nullptr;
    sgui::Button* connectAddressButton_ = nullptr;
    sgui::Button* connectListButton_ = nullptr;
    sgui::Label* statusLabel_ = nullptr;
    sgui::Combo* serverCombo_ = nullptr;
};

// A decimal integer with an optional sign and nothing before or after it, within 32 bits.
bool parseWholeInt(const std::string& text, std::int32_t& value);

// The title's "start" button: opens the dialog on the parent unless one is open; answers the
// open one.
StartDialog* openStartDialog(sgui::Window* parent);

} // namespace trenzel
