// The settings dialog without a display: what each control does to the settings, the value
// read-outs, the machine checks of "シェーダ" and "頂点バッファ" (the machine is the test's), the
// name field, the volumes on the real mixer (SDL's disk driver) and "30FPS" under the paced loop.

#include "sgui/tests/Widgets.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/FramePacer.h"
#include "config/Config.h"
#include "config/ConfigDialog.h"
#include "media/Audio.h"
#include "media/Music.h"
#include "media/Sound.h"
#include "media/tests/AudioCapture.h"
#include "sgui/Button.h"
#include "sgui/Edit.h"
#include "sgui/Label.h"
#include "sgui/List.h"
#include "sgui/ListItem.h"
#include "sgui/MessageDialog.h"
#include "sgui/ToggleButton.h"
#include "sgui/ToolTip.h"
#include "vesk/Object.h"
#include "vesk/tests/TempDir.h"
#include "world/Services.h"

namespace trenzel {
namespace {

using namespace sguitest;
using namespace trenzel::test;

// The middle of the window in screen coordinates, which is where clickOn() points the mouse.
sgui::Point centre(const sgui::Window* w)
{
    const sgui::Rect r = w->getScreenRect();
    return sgui::Point((r.left + r.right) / 2, (r.top + r.bottom) / 2);
}

class ConfigDialogTest : public WidgetTest {
protected:
    // Closes a dialog that a test left open, also after a failed ASSERT. Otherwise the next test's
    // open() would throw, since one dialog may exist at a time. The body runs before the members
    // are destroyed, so config_ outlives the dialog that refers to it.
    ~ConfigDialogTest() override
    {
        if (ConfigDialog::getOpen())
            ConfigDialog::getOpen()->close();
        settle();
    }

    // Opens the dialog as a child of the root window, with the test's machine in place of GL. The
    // probe captures this and reads machine_ when it is called, so a change to machine_ counts up
    // to the moment an option is switched on.
    ConfigDialog* open()
    {
        dialog_ = new ConfigDialog(&root, config_, [this] { return machine_; },
                                   [](const Config& c) { applyVolumes(c); });
        settle();
        return dialog_;
    }
    // Needs open() first, because it searches dialog_. An unknown number is reported as a failure,
    // yet the null pointer is still returned to the caller.
    sgui::Window* control(int id)
    {
        sgui::Window* w = dialog_->findChild(id);
        EXPECT_NE(w, nullptr) << id;
        return w;
    }
    // Gives null if the control exists but is not a toggle button.
    sgui::ToggleButton* toggle(int id) { return dynamic_cast<sgui::ToggleButton*>(control(id)); }
    void clickOn(const sgui::Window* w)
    {
        click(centre(w));
        // Never a double click.
        now += 1000;
    }
    void clickOn(int id) { clickOn(control(id)); }
    // Looks at the direct children of the dialog only. The pointers are good until the next
    // settle() after a message is closed.
    std::vector<sgui::MessageDialog*> messages() const
    {
        std::vector<sgui::MessageDialog*> out;
        for (sgui::Window* child : dialog_->getChildren())
            if (auto* m = dynamic_cast<sgui::MessageDialog*>(child))
                out.push_back(m);
        return out;
    }
    // Sends each character both as the key code and as the typed character, so it suits plain
    // ASCII only.
    void type(const std::string& keys)
    {
        for (char c : keys)
            key(c, static_cast<std::uint16_t>(c));
    }

    // The directory comes before config_, whose path is built from it, and is removed after
    // config_ is gone.
    vesk::test::TempDir dir_;
    Config config_{dir_ / "config"};
    // By default the machine can do everything at 32 bits, so that switching an option on brings
    // up no message unless a test asks for one.
    DisplayCapabilities machine_{true, true, 32};
    ConfigDialog* dialog_ = nullptr;
};

TEST_F(ConfigDialogTest, OneDialogAtATime)
{
    ConfigDialog* first = openConfigDialog(&root, config_);
    EXPECT_EQ(first->getText(), L"config");
    EXPECT_EQ(first->getID(), 150);
    EXPECT_EQ(first->getPosition(), sgui::Point(30, 30));
    EXPECT_EQ(first->getSize(), sgui::Point(360, 270));
    EXPECT_EQ(openConfigDialog(&root, config_), first);
    try {
        // The constructor throws, so the new expression releases the memory itself and there is no
        // pointer to keep or delete.
        new ConfigDialog(&root, config_);
        FAIL() << "a second dialog";
    } catch (const std::runtime_error& e) {
        EXPECT_STREQ(e.what(), "ConfigDialog::ConfigDialog()");
    }
    first->close();
    // The dialog stops counting as open inside close(), before settle() lets the toolkit delete
    // it.
    EXPECT_EQ(ConfigDialog::getOpen(), nullptr);
    settle();
    ConfigDialog* second = openConfigDialog(&root, config_);
    EXPECT_NE(second, nullptr);
    EXPECT_EQ(ConfigDialog::getOpen(), second);
}

// Each switch starts as its setting is, turns it on and off again; its tip is the setting's.
struct SwitchCase {
    int id;
    const wchar_t* caption;
    std::function<bool(const Config&)> get;
    std::function<void(Config&, bool)> set;
    const wchar_t* tipStart; // none: no tip
};

// One row per switch. The BGM and SE buttons show "on" while the configuration stores "off", so
// their two lambdas invert the value in both directions.
const SwitchCase switches[] = {
    {152, L"フルスクリーン", &Config::fullscreen, &Config::setFullscreen, L"指定解像度、32bitカラー、"},
    {153, L"VSync", &Config::vsync, &Config::setVsync, L"画面の更新間隔をモニタのリフレッシュレートに合わせ、"},
    {154, L"追加光源", &Config::exlight, &Config::setExlight, L"敵破壊時等に光源を設置し、"},
    {155, L"シェーダ", &Config::shader, &Config::setShader, L"対応していれば各種シェーダを使用します。"},
    {156, L"頂点バッファ", &Config::vertexBuffer, &Config::setVertexBuffer, L"対応していれば頂点バッファを使用します。"},
    {157, L"背景簡略化", &Config::simpleBg, &Config::setSimpleBg, L"背景へのシェーダの使用を無効化します。"},
    {158, L"30FPS", &Config::fps30, &Config::setFps30, L"描画の頻度を半分にします。"},
    {159, L"ブラー無効化", &Config::noBlur, &Config::setNoBlur, L"でかい敵を破壊したときなどに発生する、"},
    {165, L"自動アップデート", &Config::update, &Config::setUpdate, L"ゲーム起動時にWeb経由で最新パッチの有無を調べます。"},
    {166, L"FPS表示", &Config::showFps, &Config::setShowFps, L"フレームレートを表示します。"},
    {167, L"OBJ数表示", &Config::showObj, &Config::setShowObj, L"ゲーム内のオブジェクトの数を表示します。"},
    {168, L"BGM", [](const Config& c) { return !c.musicOff(); }, [](Config& c, bool on) { c.setMusicOff(!on); },
     nullptr},
    {171, L"SE", [](const Config& c) { return !c.effectsOff(); }, [](Config& c, bool on) { c.setEffectsOff(!on); },
     nullptr},
};

TEST_F(ConfigDialogTest, EverySwitchFollowsAndChangesItsSetting)
{
    for (bool initial : {false, true}) {
        // The settings are put in place before open(), because the buttons take their first state
        // from them when the dialog is built.
        for (const SwitchCase& s : switches)
            s.set(config_, initial);
        open();
        for (const SwitchCase& s : switches) {
            SCOPED_TRACE(testing::Message() << s.id << (initial ? " from on" : " from off"));
            sgui::ToggleButton* button = toggle(s.id);
            ASSERT_NE(button, nullptr);
            EXPECT_EQ(button->getText(), s.caption);
            EXPECT_EQ(button->getState(), initial ? 1 : 0);
            // Two clicks lead from the initial value to its opposite and back. Each switch is thus
            // left as it was found, and every later row still starts from initial.
            clickOn(button);
            EXPECT_EQ(s.get(config_), !initial);
            EXPECT_EQ(button->getState(), initial ? 0 : 1);
            clickOn(button);
            EXPECT_EQ(s.get(config_), initial);
            sgui::ToolTip* tip = nullptr;
            for (sgui::Window* child : button->getChildren())
                tip = tip ? tip : dynamic_cast<sgui::ToolTip*>(child);
            if (s.tipStart) {
                ASSERT_NE(tip, nullptr);
                // rfind with position 0 can match only at the very start, so a result of 0 means
                // the tip begins with tipStart.
                EXPECT_EQ(tip->getText().rfind(s.tipStart, 0), 0u) << std::string(tip->getText().begin(), tip->getText().end());
            } else {
                EXPECT_EQ(tip, nullptr);
            }
        }
        // Switching on the shader and the vertex buffer has asked the machine by now, and the
        // default machine_ refuses neither.
        EXPECT_TRUE(messages().empty());
        dialog_->close();
        settle();
    }
}

// "<" and ">" keep their setting in range; the read-out shows the new value.
struct StepCase {
    // One press of a button: before puts the setting in place, button is the control number,
    // expected is the setting afterwards and shown is the text of the read-out.
    const char* what;
    int button;
    std::function<void(Config&)> before;
    std::function<double(const Config&)> value;
    double expected;
    std::function<sgui::Label*(ConfigDialog&)> label;
    const wchar_t* shown;
};

// These small functions give the table below plain names for its label and value columns, with all
// values widened to double so that one comparison serves them all.
sgui::Label* bloomLabel(ConfigDialog& d) { return d.getBloomLabel(); }
sgui::Label* threadLabel(ConfigDialog& d) { return d.getThreadLabel(); }
sgui::Label* bgmLabel(ConfigDialog& d) { return d.getBgmLabel(); }
sgui::Label* seLabel(ConfigDialog& d) { return d.getSeLabel(); }
double bloomOf(const Config& c) { return c.bloom(); }
double threadOf(const Config& c) { return c.thread(); }
double bgmOf(const Config& c) { return c.bgmVolume(); }
double seOf(const Config& c) { return c.seVolume(); }

// The rows cover normal steps and both ends of the ranges. With a volume step of 16, 120 would
// become 136 and stops at 128, while 10 would become -6 and stops at 0. Bloom 0.05 less 0.1 stops
// at 0.0 in the same way.
const StepCase steps[] = {
    {"bloom > at 1.0", 160, [](Config& c) { c.setBloom(1.0f); }, bloomOf, 1.0, bloomLabel, L"1.0"},
    {"bloom < at 0.05", 161, [](Config& c) { c.setBloom(0.05f); }, bloomOf, 0.0, bloomLabel, L"0.0"},
    {"bloom > at 0.5", 160, [](Config& c) { c.setBloom(0.5f); }, bloomOf, 0.6, bloomLabel, L"0.6"},
    {"bloom < at 0.5", 161, [](Config& c) { c.setBloom(0.5f); }, bloomOf, 0.4, bloomLabel, L"0.4"},
    {"thread > at 8", 162, [](Config& c) { c.setThread(8); }, threadOf, 8, threadLabel, L"8"},
    {"thread < at 1", 163, [](Config& c) { c.setThread(1); }, threadOf, 1, threadLabel, L"1"},
    {"thread > at 3", 162, [](Config& c) { c.setThread(3); }, threadOf, 4, threadLabel, L"4"},
    {"thread < at 3", 163, [](Config& c) { c.setThread(3); }, threadOf, 2, threadLabel, L"2"},
    {"bgm > at 96", 169, [](Config& c) { c.setBgmVolume(96); }, bgmOf, 112, bgmLabel, L"112"},
    {"bgm > at 120", 169, [](Config& c) { c.setBgmVolume(120); }, bgmOf, 128, bgmLabel, L"128"},
    {"bgm > at 128", 169, [](Config& c) { c.setBgmVolume(128); }, bgmOf, 128, bgmLabel, L"128"},
    {"bgm < at 10", 170, [](Config& c) { c.setBgmVolume(10); }, bgmOf, 0, bgmLabel, L"0"},
    {"bgm < at 96", 170, [](Config& c) { c.setBgmVolume(96); }, bgmOf, 80, bgmLabel, L"80"},
    {"se > at 96", 172, [](Config& c) { c.setSeVolume(96); }, seOf, 112, seLabel, L"112"},
    {"se > at 128", 172, [](Config& c) { c.setSeVolume(128); }, seOf, 128, seLabel, L"128"},
    {"se < at 0", 173, [](Config& c) { c.setSeVolume(0); }, seOf, 0, seLabel, L"0"},
    {"se < at 20", 173, [](Config& c) { c.setSeVolume(20); }, seOf, 4, seLabel, L"4"},
};

TEST_F(ConfigDialogTest, StepButtonsKeepTheirSettingInRangeAndShowIt)
{
    for (const StepCase& s : steps) {
        SCOPED_TRACE(s.what);
        s.before(config_);
        open();
        clickOn(s.button);
        // Bloom is a float compared with a double: 0.6f differs from 0.6 by about 2e-8, so an
        // exact comparison would fail. For the whole-number settings the tolerance changes
        // nothing.
        EXPECT_NEAR(s.value(config_), s.expected, 1e-6);
        EXPECT_EQ(s.label(*dialog_)->getText(), s.shown);
        dialog_->close();
        settle();
    }
}

TEST_F(ConfigDialogTest, ReadOutsStartAtTheSettingsAndFollowRepeatedSteps)
{
    config_.setBloom(0.3f);
    config_.setThread(6);
    config_.setBgmVolume(100);
    config_.setSeVolume(7);
    open();
    EXPECT_EQ(dialog_->getBloomLabel()->getText(), L"0.3");
    EXPECT_EQ(dialog_->getThreadLabel()->getText(), L"6");
    EXPECT_EQ(dialog_->getBgmLabel()->getText(), L"100");
    EXPECT_EQ(dialog_->getSeLabel()->getText(), L"7");
    // Five presses go past both ends on purpose. Bloom is down to about zero after three steps
    // from 0.3, and threads reach 8 after two steps from 6; the remaining presses must not leave
    // the range.
    for (int i = 0; i < 5; ++i) {
        clickOn(ConfigDialog::bloomDownId);
        clickOn(ConfigDialog::threadUpId);
    }
    EXPECT_FLOAT_EQ(config_.bloom(), 0.0f);
    EXPECT_EQ(dialog_->getBloomLabel()->getText(), L"0.0");
    EXPECT_EQ(config_.thread(), 8);
    EXPECT_EQ(dialog_->getThreadLabel()->getText(), L"8");
}

TEST_F(ConfigDialogTest, TheResolutionListSelectsTheCurrentSizeAndSetsANewOne)
{
    config_.setResolution(1024, 768);
    open();
    sgui::List* list = dialog_->getResolutionList();
    EXPECT_EQ(list->getID(), 151);
    std::vector<std::wstring> items;
    for (std::size_t i = 0; i < list->getItemCount(); ++i)
        items.push_back(list->getItem(i)->getText());
    EXPECT_EQ(items, (std::vector<std::wstring>{L"640x480", L"800x600", L"1024x768", L"1280x800", L"1280x960",
                                                L"1280x1024"}));
    ASSERT_EQ(list->getSelectedCount(), 1u);
    // Index 2 is 1024x768, the size set before the dialog was opened.
    EXPECT_EQ(list->getSelectedIndex(0), 2u);

    clickOn(list->getItem(4));
    EXPECT_EQ(config_.width(), 1280);
    EXPECT_EQ(config_.height(), 960);
    EXPECT_EQ(list->getSelectedIndex(0), 4u);
    clickOn(list->getItem(0));
    EXPECT_EQ(config_.width(), 640);
    EXPECT_EQ(config_.height(), 480);
    dialog_->close();
    settle();

    // A size of the file that the list does not offer: nothing selected, nothing changed.
    config_.setResolution(1000, 700);
    open();
    EXPECT_EQ(dialog_->getResolutionList()->getSelectedCount(), 0u);
    EXPECT_EQ(config_.width(), 1000);
}

TEST_F(ConfigDialogTest, TheNameIsNormalisedAsItIsTyped)
{
    config_.setScoreName("ab");
    open();
    sgui::Edit* edit = dialog_->getNameEdit();
    EXPECT_EQ(edit->getID(), 164);
    EXPECT_EQ(edit->getText(), L"ab");
    clickOn(edit);
    ASSERT_TRUE(edit->isFocused());
    // The click has to leave the cursor behind "ab" for this result. Each comma becomes a dot, in
    // the setting as well as in the field itself.
    type(",c,");
    EXPECT_EQ(config_.scoreName(), "ab.c.");
    EXPECT_EQ(edit->getText(), L"ab.c.");
    // "ab.c." has 5 characters and 8 more are typed, which makes 13. The name holds 12, so the
    // final "k" is dropped.
    type("defghijk");
    EXPECT_EQ(config_.scoreName(), "ab.c.defghij");
    EXPECT_EQ(edit->getText(), L"ab.c.defghij");
    key(sgui::Edit::KEY_BACKSPACE);
    EXPECT_EQ(config_.scoreName(), "ab.c.defghi");
    EXPECT_EQ(edit->getText(), L"ab.c.defghi");
    // Typing in the middle of a full name pushes the last byte out.
    type("k");
    // Twenty steps are more than the 12 characters of the name, so the cursor is at the front
    // wherever it stood before.
    for (int i = 0; i < 20; ++i)
        key(sgui::Edit::KEY_LEFT);
    type(",");
    EXPECT_EQ(config_.scoreName(), ".ab.c.defghi");
    EXPECT_EQ(edit->getText(), L".ab.c.defghi");
}

TEST_F(ConfigDialogTest, TheNameIsSavedWithTheSettings)
{
    open();
    clickOn(dialog_->getNameEdit());
    // Empties the field, which starts with a default name of six letters. Anything left over would
    // show up in the saved name.
    for (int i = 0; i < 6; ++i)
        key(sgui::Edit::KEY_BACKSPACE);
    type("a,b");
    config_.save();
    // A second Config on the same path, so that the name can only have come from the file.
    Config read(dir_ / "config");
    read.load();
    EXPECT_EQ(read.scoreName(), "a.b");
}

// Switching "シェーダ" or "頂点バッファ" on asks the machine.
struct MachineCase {
    // One press on an option that is off: id is the control, machine is what the probe answers,
    // and on is the state that both the setting and the button must have afterwards.
    const char* what;
    int id;
    DisplayCapabilities machine;
    const wchar_t* caption; // none: no message
    const wchar_t* text;
    bool on;
};

const wchar_t* const shaderError =
    L"未対応の環境のようです。\nこの機能を使用するにはOpenGL2.0およびGL_EXT_framebuffer_object拡張に対応している必要があります。";
const wchar_t* const colourWarning =
    L"画面の色が32bitではありません。\n32bitカラーでない状態でシェーダを使う場合、極端に動作が遅くなる可能性があります。\n"
    L"32bitカラーにするか、フルスクリーンモードにすることで対処可能です。";
const wchar_t* const bufferError =
    L"未対応の環境のようです。\nこの機能を使用するにはOpenGL1.5に対応している必要があります。";

// Lacking support wins over the colour depth: at 16 bits without the extensions only the error
// appears. The last two shader rows and the vertex buffer rows also show that each option looks at
// its own capability, and that 16 bits do not matter to the vertex buffer.
const MachineCase machines[] = {
    {"shader without the extensions", 155, {false, true, 32}, L"error", shaderError, false},
    {"shader without the extensions at 16 bits", 155, {false, true, 16}, L"error", shaderError, false},
    {"shader at 16 bits", 155, {true, true, 16}, L"warning", colourWarning, true},
    {"shader at 32 bits", 155, {true, false, 32}, nullptr, nullptr, true},
    {"vertex buffer without OpenGL 1.5", 156, {true, false, 32}, L"error", bufferError, false},
    {"vertex buffer with OpenGL 1.5", 156, {false, true, 16}, nullptr, nullptr, true},
};

TEST_F(ConfigDialogTest, OptionsTheMachineCannotDoAreRefusedWithAMessage)
{
    for (const MachineCase& m : machines) {
        SCOPED_TRACE(m.what);
        // Both options start off, so the first click below is the one that switches on and asks
        // the machine.
        config_.setShader(false);
        config_.setVertexBuffer(false);
        machine_ = m.machine;
        open();
        sgui::ToggleButton* button = toggle(m.id);
        clickOn(button);
        // The button is checked as well as the setting, since a refusal has to undo the press that
        // the toggle has already taken.
        const bool value = m.id == 155 ? config_.shader() : config_.vertexBuffer();
        EXPECT_EQ(value, m.on);
        EXPECT_EQ(button->getState(), m.on ? 1 : 0);
        std::vector<sgui::MessageDialog*> shown = messages();
        if (!m.caption) {
            EXPECT_TRUE(shown.empty());
        } else {
            ASSERT_EQ(shown.size(), 1u);
            EXPECT_EQ(shown[0]->getText(), m.caption);
            EXPECT_EQ(shown[0]->getMessageLabel()->getText(), m.text);
            EXPECT_EQ(shown[0]->getPosition(), sgui::Point(50, 50));
            EXPECT_EQ(shown[0]->getSize(), sgui::Point(300, 150));
            // "OK" closes it and leaves the dialog as it is.
            clickOn(shown[0]->getOKButton());
            // The message is deleted here, so shown[0] must not be used from this point on.
            settle();
            EXPECT_TRUE(messages().empty());
            EXPECT_EQ(button->getState(), m.on ? 1 : 0);
        }
        // Off needs no check.
        if (m.on) {
            // At 16 bits, switching the shader on brings a warning. Switching it off again must
            // not bring another.
            clickOn(button);
            EXPECT_FALSE(m.id == 155 ? config_.shader() : config_.vertexBuffer());
            EXPECT_TRUE(messages().empty());
        }
        dialog_->close();
        settle();
    }
}

// --- Sound --------------------------------------------------------------------------------------

Samples tone(long frames)
{
    // Samples are interleaved, left then right, so n frames take 2 * n entries.
    Samples s(2 * frames);
    for (long i = 0; i < frames; ++i) {
        const double t = static_cast<double>(i) / 44100.0;
        // The pitch of the left channel rises with time, so music taken from a wrong position does
        // not match the expected samples.
        s[2 * i] = static_cast<std::int16_t>(std::lround(9000 * std::sin(2 * M_PI * (300 + 40 * t) * t)));
        // The right channel starts at its peak of 7000, because cos 0 is 1. The first frame is
        // therefore not silent, although the left channel starts at 0.
        s[2 * i + 1] = static_cast<std::int16_t>(std::lround(7000 * std::cos(2 * M_PI * 523 * t)));
    }
    return s;
}

// Appends what the music should sound like for a stretch of frames at one volume. The parameters
// from and frames count frames, not samples; positions past the end wrap to the start, as a
// looping piece does.
void appendPlayed(Samples& out, const Samples& data, long from, long frames, int volume)
{
    const long length = frameCount(data);
    for (long i = 0; i < frames; ++i)
        for (int c = 0; c < 2; ++c)
            out.push_back(musicSample(data[2 * ((from + i) % length) + c], volume));
}

class ConfigDialogSound : public ConfigDialogTest {
protected:
    // Set the sound settings before calling this. An ASSERT leaves only this function, so the
    // caller has to check HasFatalFailure() itself before going on.
    void start()
    {
        audio_.reset(new DiskAudio(config_, dir_ / "out.raw"));
        ASSERT_TRUE(audio_->opened()) << SDL_GetError();
        open();
    }
    // Runs ahead of the base destructor, so the audio is shut down first, then the services are
    // cleared, and the dialog is closed last.
    ~ConfigDialogSound() override
    {
        audio_.reset();
        Services::clear();
    }
    std::unique_ptr<DiskAudio> audio_;
};

TEST_F(ConfigDialogSound, MusicOffIsSilentAndOnPlaysAtTheKeptVolume)
{
    config_.setMusicOff(true);
    config_.setBgmVolume(64);
    start();
    ASSERT_FALSE(HasFatalFailure());
    const Samples data = tone(200000);
    writeWav(dir_ / "piece.wav", data);
    vesk::Ref<Music> music(new Music);
    ASSERT_TRUE(music->load(dir_ / "piece.wav")) << Mix_GetError();

    // The values from between() serve as positions in frames, and their differences tell how long
    // each stretch of the recording is. The music starts while it is switched off.
    const long t0 = audio_->between([&] { music->play(musicLoops); });
    audio_->wait(3 * chunkFrames);
    // Switching music off leaves the volume alone: the setting and the read-out still say 64.
    EXPECT_EQ(config_.bgmVolume(), 64);
    EXPECT_EQ(dialog_->getBgmLabel()->getText(), L"64");
    const long t1 = audio_->between([&] { clickOn(ConfigDialog::bgmId); });
    EXPECT_FALSE(config_.musicOff());
    audio_->wait(2 * chunkFrames);
    const long t2 = audio_->between([&] { clickOn(ConfigDialog::bgmUpId); });
    audio_->wait(2 * chunkFrames);
    Samples out = audio_->finish();

    // The piece ran on unheard, then at the kept volume, then one step louder.
    Samples model(2 * (t1 - t0), 0);
    // Reading starts at t1 - t0 and not at 0, since the music kept moving while it was muted. One
    // press of ">" then raises the volume from 64 to 64 + 16 = 80.
    appendPlayed(model, data, t1 - t0, t2 - t1, 64);
    appendPlayed(model, data, t2 - t0, 2 * chunkFrames, 80);
    EXPECT_TRUE(matchesModel(out, limited(model)));
}

TEST_F(ConfigDialogSound, EffectsSwitchedOnLaterAreHeardAtTheEffectVolume)
{
    config_.setEffectsOff(true);
    config_.setSeVolume(48);
    start();
    ASSERT_FALSE(HasFatalFailure());
    writeWav(dir_ / "effect.wav", tone(6000));
    vesk::Ref<Sound> sound(new Sound);
    ASSERT_TRUE(sound->load(dir_ / "effect.wav"));
    // One frame takes 4 bytes, two channels of 16 bits each, so this is the length of the effect
    // in frames.
    const long length = static_cast<long>(sound->getChunk()->alen / 4);

    audio_->wait(chunkFrames);
    const long t0 = audio_->between([&] { EXPECT_TRUE(sound->play(SoundChannel::lockOn, effectLoops)); });
    // The muted effect has to run out completely before effects are switched on, or its end could
    // become audible and be taken for the second one.
    audio_->wait(length + chunkFrames);
    audio_->between([&] { clickOn(ConfigDialog::seId); });
    EXPECT_FALSE(config_.effectsOff());
    audio_->wait(chunkFrames);
    const long t1 = audio_->between([&] { EXPECT_TRUE(sound->play(SoundChannel::lockOn, effectLoops)); });
    audio_->wait(length + chunkFrames);
    Samples out = audio_->finish();

    // The model starts with the silent effect, so both line up at its start.
    Samples model = mixModel({{SoundChannel::lockOn, 0, sound->getChunk(), 0},
                              {SoundChannel::lockOn, t1 - t0, sound->getChunk(), 48}},
                             t1 - t0 + length + chunkFrames);
    Samples heard(out.begin(), out.end());
    // Nothing before the second start may be heard; from there it is the model.
    const long firstHeard = firstSound(heard);
    ASSERT_GE(firstHeard, 0) << "silent";
    // Where the first, silent play must have begun in the recording. It cannot be negative, and it
    // has to fall on a whole number of chunks.
    const long offset = firstHeard - (t1 - t0);
    ASSERT_GE(offset, 0);
    EXPECT_EQ(offset % chunkFrames, 0) << "the effect is heard at " << firstHeard;
    Samples shifted(model.begin() + 2 * (t1 - t0), model.end());
    Samples tail(heard.begin() + 2 * firstHeard, heard.end());
    // The recording and the model need not end at the same frame, so both are cut to the shorter
    // length before they are compared.
    tail.resize(std::min(tail.size(), shifted.size()));
    shifted.resize(tail.size());
    EXPECT_EQ(tail, shifted);
}

// --- "30FPS" while playing ----------------------------------------------------------------------

class StepTicks : public ITickSource {
public:
    // A simulated clock that moves by one tick for each idle() call and not otherwise. The loop
    // under test runs without real waiting and gives the same ticks every time.
    std::uint32_t ticks() override { return now; }
    void idle() override { ++now; }
    std::uint32_t now = 5000;
};

// The application as the paced loop sees it: the dialog's events are dispatched in the update.
class DialogClient : public IPacedClient {
public:
    DialogClient(Config& config, StepTicks& ticks, std::function<void(int)> onUpdate)
        : config_(config), ticks_(ticks), onUpdate_(std::move(onUpdate))
    {
    }
    // Ends the loop after 4000 ticks, which are four simulated seconds counted from the clock's
    // start at 5000.
    bool isQuitting() override { return ticks_.now >= 5000 + 4000; }
    void update() override
    {
        // The tick is recorded before the callback runs, so the callback receives the number of
        // the current update, counting from 1.
        updates.push_back(ticks_.now);
        onUpdate_(static_cast<int>(updates.size()));
    }
    void draw() override { draws.push_back(static_cast<int>(updates.size())); }
    bool isVsyncOn() override { return config_.vsync(); }
    // Reads the setting anew at each call, which is how a click made during an update reaches the
    // pacer.
    bool is30FpsOn() override { return config_.fps30(); }
    void turnVsyncOff() override { config_.setVsync(false); }
    int getFrameRate() override { return 60; }

    std::vector<std::uint32_t> updates; // when each update ran
    std::vector<int> draws;             // the number of updates before each draw

private:
    Config& config_;
    StepTicks& ticks_;
    std::function<void(int)> onUpdate_;
};

TEST_F(ConfigDialogTest, ThirtyFpsHalvesTheDrawsFromTheNextFrameAndKeepsSixtyUpdates)
{
    config_.setVsync(false);
    open();
    StepTicks ticks;
    const int switchOn = 120, switchOff = 180;
    DialogClient client(config_, ticks, [&](int update) {
        if (update == switchOn || update == switchOff)
            clickOn(ConfigDialog::fps30Id);
    });
    FramePacer(client, ticks).loop();
    // Four seconds at 60 updates make 240, which is 180 + 60. This leaves enough updates after the
    // second click for the 30 single draws expected below.
    ASSERT_GE(client.updates.size(), static_cast<std::size_t>(switchOff + 60));
    EXPECT_FALSE(config_.fps30());

    // Draws after updates 1, 2, ... switchOn, then after every second one until the update that
    // switched it off, then after each again.
    std::vector<int> expected;
    int u = 0;
    while (u < switchOn)
        expected.push_back(++u);
    // From u = 120 this adds 122, 124 and so on up to 180, which makes 30 draws. At 180 the next
    // step would be 182, beyond the limit of 181, so single steps go on from 181.
    while (u + 2 <= switchOff + 1) {
        u += 2;
        expected.push_back(u);
    }
    for (std::size_t i = 0; i < 30; ++i)
        expected.push_back(++u);
    // Only the first 180 draws are compared, 120 + 30 + 30. The loop draws on until the clock runs
    // out, and those later draws are left aside.
    std::vector<int> drawn(client.draws.begin(), client.draws.begin() + static_cast<long>(expected.size()));
    EXPECT_EQ(drawn, expected);

    // Whatever the draw rate, 60 updates in every second.
    for (std::uint32_t second = 0; second < 4; ++second) {
        // Each second includes its first tick and excludes its last, so no update is counted
        // twice. An update close to a border may fall on either side, hence the tolerance of one.
        const auto inSecond = std::count_if(client.updates.begin(), client.updates.end(), [&](std::uint32_t at) {
            return at >= 5000 + 1000 * second && at < 5000 + 1000 * (second + 1);
        });
        EXPECT_NEAR(static_cast<double>(inSecond), 60.0, 1.0) << "second " << second;
    }
}

} // namespace
} // namespace trenzel
