#pragma once
// The in-game settings dialog: display, effect, performance, name and sound settings of the
// configuration, changed in memory at once (the file is written at exit). At most one exists.
// Main thread only.

#include <functional>
#include <string>
#include <vector>

#include "sgui/Dialog.h"

namespace sgui {
class Button;
class Edit;
class Label;
class List;
class ToggleButton;
} // namespace sgui

namespace trenzel {

class Config;

// What the machine offers for the two options that need it, asked when the user switches one on.
struct DisplayCapabilities {
    bool shaderSupported = false;       // driver check plus the shader and FBO extensions
    bool vertexBufferSupported = false; // OpenGL 1.5
    int bitsPerPixel = 0;               // of the video surface
};
using CapabilityProbe = std::function<DisplayCapabilities()>;
// Makes the mixer follow the settings' volumes at once (the application's audio; none in tests
// without sound).
using VolumeApplier = std::function<void(const Config&)>;
// The current GL context and SDL's video surface (GLEW must be initialised).
DisplayCapabilities queryDisplayCapabilities();

class ConfigDialog : public sgui::Dialog {
public:
    // Control numbers.
    static constexpr int dialogId = 150;
    static constexpr int resolutionId = 151;
    static constexpr int fullscreenId = 152;
    static constexpr int vsyncId = 153;
    static constexpr int exlightId = 154;
    static constexpr int shaderId = 155;
    static constexpr int vertexBufferId = 156;
    static constexpr int simpleBgId = 157;
    static constexpr int fps30Id = 158;
    static constexpr int noBlurId = 159;
    static constexpr int bloomUpId = 160;
    static constexpr int bloomDownId = 161;
    static constexpr int threadUpId = 162;
    static constexpr int threadDownId = 163;
    static constexpr int nameId = 164;
    static constexpr int updateId = 165;
    static constexpr int showFpsId = 166;
    static constexpr int showObjId = 167;
    static constexpr int bgmId = 168;
    static constexpr int bgmUpId = 169;
    static constexpr int bgmDownId = 170;
    static constexpr int seId = 171;
    static constexpr int seUpId = 172;
    static constexpr int seDownId = 173;

    static constexpr int volumeStep = 16;
    static constexpr int maxVolume = 128;
    static constexpr float bloomStep = 0.1f;

    // The sizes the resolution list offers, in order.
    static const std::vector<std::pair<int, int>>& resolutions();

    // Controls start as the settings are. Without a probe the capabilities come from GL when an
    // option is switched on. A second dialog while one is open raises std::runtime_error
    // "ConfigDialog::ConfigDialog()".
    ConfigDialog(sgui::Window* parent, Config& config, CapabilityProbe probe = {}, VolumeApplier volumes = {});
    ~ConfigDialog() override;

    bool handleEvent(sgui::Event* event) override;
    // A closed dialog no longer counts as open, though the toolkit deletes it later.
    void close() override;

    // The open dialog, or null.
    static ConfigDialog* getOpen();

    sgui::List* getResolutionList() const { return resolutionList_; }
    sgui::Edit* getNameEdit() const { return nameEdit_; }
    sgui::Label* getBloomLabel() const { return bloomValue_; }
    sgui::Label* getThreadLabel() const { return threadValue_; }
    sgui::Label* getBgmLabel() const { return bgmValue_; }
    sgui::Label* getSeLabel() const { return seValue_; }

private:
    void applyVolumes();
    struct Toggle {
        sgui::ToggleButton* button;
        std::function<void(bool on)> set;
    };

    sgui::ToggleButton* addToggle(sgui::Point position, float width, const wchar_t* caption, int id, bool on,
                                  const wchar_t* toolTip, std::function<void(bool)> set);
    // "<", the value and ">" from x on.
    sgui::Label* addStepper(float x, float y, int downId, int upId, const wchar_t* toolTip);
    void toggled(sgui::ToggleButton* button, bool on);
    bool stepped(int id);
    void switchShader(sgui::ToggleButton* button);
    void switchVertexBuffer(sgui::ToggleButton* button);
    void showMessage(const wchar_t* caption, const wchar_t* text);
    void resolutionChosen(const std::wstring& text);
    void nameTyped(const std::wstring& text);
    void showValues();
    DisplayCapabilities capabilities() const;

    Config& config_;
    CapabilityProbe probe_;
    VolumeApplier volumes_;
    std::vector<Toggle> toggles_;
    sgui::List* resolutionList_ = nullptr;
    sgui::Edit* nameEdit_ = nullptr;
    sgui::Label* bloomValue_ = nullptr;
    sgui::Label* threadValue_ = nullptr;
    sgui::Label* bgmValue_ = nullptr;
    sgui::Label* seValue_ = nullptr;
};

// The title's "config" button and F10, and the pause and continue screens' "config": opens the
// dialog on the parent unless one is open. Answers the open dialog.
ConfigDialog* openConfigDialog(sgui::Window* parent, Config& config, VolumeApplier volumes = {});

} // namespace trenzel
