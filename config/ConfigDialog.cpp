/*
 * Shows the settings of a Config in a dialog and puts each accepted change straight into that
 * object; saving the settings file is left to others. The constructor builds the widgets from the
 * current values and registers the toggles with their setters. From then on handleEvent() sorts
 * the events by type and source and passes them to toggled(), stepped(), resolutionChosen() or
 * nameTyped(). The shader and vertex buffer switches first ask what the display can do, and volume
 * changes are also handed to the caller's VolumeApplier. The one open dialog is kept in a
 * file-wide pointer, through which openConfigDialog() finds it again.
 */
#include "config/ConfigDialog.h"

#include <SDL.h>

#include <algorithm>
#include <climits>
#include <cstdio>
#include <cwchar>
#include <stdexcept>

#include "config/Config.h"
#include "sgui/Button.h"
#include "sgui/Edit.h"
#include "sgui/EditEvent.h"
#include "sgui/Label.h"
#include "sgui/List.h"
#include "sgui/ListEvent.h"
#include "sgui/ListItem.h"
#include "sgui/MessageDialog.h"
#include "sgui/OpenSlot.h"
#include "sgui/ToggleButton.h"
#include "sgui/ToolTip.h"
#include "vesk/GLCapability.h"

namespace trenzel {

namespace {

// Set as the last step of the constructor and handed to leaveSlot() by both close() and the
// destructor.
ConfigDialog* openOne = nullptr;

// The name in the user's locale as the edit box shows it; a byte that is no character of the
// locale stands for itself.
std::wstring widen(const std::string& text)
{
    std::wstring out;
    std::mbstate_t state{};
    const char* p = text.data();
    const char* end = p + text.size();
    while (p < end) {
        wchar_t c = 0;
        const std::size_t n = std::mbrtowc(&c, p, static_cast<std::size_t>(end - p), &state);
        // -1 is an invalid sequence, -2 one that the text ends inside. Either way a single byte is
        // taken and decoding restarts at the next one. In a UTF-8 locale a name ending in the
        // bytes E3 81 gives two characters, U+00E3 and U+0081.
        if (n == static_cast<std::size_t>(-1) || n == static_cast<std::size_t>(-2)) {
            out.push_back(static_cast<wchar_t>(static_cast<unsigned char>(*p)));
            // After an error the conversion state is unspecified, so it must be reset before the
            // next mbrtowc().
            state = std::mbstate_t{};
            ++p;
            continue;
        }
        out.push_back(c);
        // mbrtowc() returns 0 for a NUL character; without the step of 1 the loop would stay on
        // that byte for ever.
        p += n == 0 ? 1 : n;
    }
    return out;
}

// The way back from the edit box to the bytes Config stores, in the multibyte encoding of the
// current locale.
std::string narrow(const std::wstring& text)
{
    std::string out;
    std::mbstate_t state{};
    // MB_LEN_MAX is the longest character of any supported locale, so one wcrtomb() call cannot
    // overrun the buffer.
    char buffer[MB_LEN_MAX];
    for (wchar_t c : text) {
        const std::size_t n = std::wcrtomb(buffer, c, &state);
        if (n == static_cast<std::size_t>(-1)) {
            // Only a name read from the file can hold such a character; keep its low byte.
            out.push_back(static_cast<char>(c & 0xff));
            state = std::mbstate_t{};
        } else {
            out.append(buffer, n);
        }
    }
    return out;
}

// The type of the value picks the overload, so the pattern has to agree with it: "%.1f" with a
// double, "%d" with an int.
std::wstring format(const wchar_t* pattern, double value)
{
    wchar_t text[32];
    std::swprintf(text, 32, pattern, value);
    return text;
}

std::wstring format(const wchar_t* pattern, int value)
{
    wchar_t text[32];
    std::swprintf(text, 32, pattern, value);
    return text;
}

// This tip and the next three tell the player that the change shows only after a restart; the
// dialog just stores the value.
const wchar_t* const resolutionTip = L"画面解像度を指定します。\nゲーム再起動後反映されます。";
const wchar_t* const fullscreenTip =
    L"指定解像度、32bitカラー、\nリフレッシュレート60Hzのフルスクリーンモードでの起動を試みます。\n"
    L"ゲーム再起動後反映されます。";
const wchar_t* const vsyncTip =
    L"画面の更新間隔をモニタのリフレッシュレートに合わせ、\n滑らかに画面を更新します。\n"
    L"リフレッシュレートが60Hzの場合や\nフルスクリーンモードの場合に効果的です。\nゲーム再起動後反映されます。";
const wchar_t* const vertexBufferTip =
    L"対応していれば頂点バッファを使用します。\n描画の若干の高速化が期待できます。\nゲーム再起動後反映されます。";
const wchar_t* const exlightTip =
    L"敵破壊時等に光源を設置し、周囲を明るくします。\nオフにすると大分見た目が寂しくなってしまいますが、\n"
    L"若干処理負荷が軽減します。";
const wchar_t* const noBlurTip =
    L"でかい敵を破壊したときなどに発生する、\n画面が歪む感じのエフェクト類を無効にします。\n"
    L"若干処理負荷が軽減されますが、見た目が寂しくなります。";
const wchar_t* const fps30Tip =
    L"描画の頻度を半分にします。\nどうしても動作が重い場合有効にしてみてください。\n"
    L"また、これを有効にしている場合、\nVSyncの設定を無視してタイマーで待つようになります。";
const wchar_t* const shaderTip =
    L"対応していれば各種シェーダを使用します。\n発光エフェクトや動的テクスチャを使ったエフェクト等\n"
    L"が有効になり、見た目が派手になりますが、\nその分処理負荷も大きくなります。";
const wchar_t* const simpleBgTip =
    L"背景へのシェーダの使用を無効化します。\nシェーダ有効時の背景は処理負荷が高いので、\n"
    L"動作が遅い場合まずはこれを変えてみるといいでしょう。\nシェーダを使わない設定の場合変化はありません。";
const wchar_t* const bloomTip =
    L"シェーダ有効時の、明るい部分をぼかして\n眩しい感じにするエフェクトの強弱を設定します。\n"
    L"シェーダを使わない設定の場合変化はありません。";
const wchar_t* const threadTip =
    L"内部処理を何スレッドに分けるかを指定します。\nデフォルト最適になるようにしていますが、\n"
    L"動作が異常に重いとき等は調整してみると変化があるかもしれません。\n"
    L"大抵はCPUのコア数と同数の時最も効果があります。\nゲームスタート時に変更が反映されます。";
const wchar_t* const updateTip = L"ゲーム起動時にWeb経由で最新パッチの有無を調べます。";
const wchar_t* const showFpsTip = L"フレームレートを表示します。";
const wchar_t* const showObjTip = L"ゲーム内のオブジェクトの数を表示します。";

// Layout: the list and the steppers on the left, the switches in a column on the right.
constexpr float leftX = 8;
constexpr float rightX = 190;
constexpr float rowHeight = 20;
constexpr float toggleWidth = 160;
// The volume switches share the rows of their steppers.
constexpr float volumeToggleWidth = 76;
constexpr float toggleHeight = 18;
constexpr float toggleTop = 30;
constexpr float toggleSpacing = 21;

// Row 10, the last one used, starts at 30 + 21 * 10 = 240 and ends at 258, inside the dialog's
// height of 270. Another row would not fit.
sgui::Point toggleAt(int row)
{
    return sgui::Point(rightX, toggleTop + toggleSpacing * static_cast<float>(row));
}

} // namespace

DisplayCapabilities queryDisplayCapabilities()
{
    DisplayCapabilities caps;
    caps.shaderSupported = vesk::isShaderSupported();
    caps.vertexBufferSupported = vesk::isVertexBufferSupported();
    // Null while no video mode is set; the colour depth is then reported as 0.
    const SDL_Surface* surface = SDL_GetVideoSurface();
    caps.bitsPerPixel = surface ? surface->format->BitsPerPixel : 0;
    return caps;
}

const std::vector<std::pair<int, int>>& ConfigDialog::resolutions()
{
    // Width first, then height. The constructor adds list items in this order, so an index here is
    // also the index in the list.
    static const std::vector<std::pair<int, int>> sizes = {{640, 480},  {800, 600},  {1024, 768},
                                                           {1280, 800}, {1280, 960}, {1280, 1024}};
    return sizes;
}

// Config is held by reference and must outlive the dialog. The probe and the volume applier may
// both be empty.
ConfigDialog::ConfigDialog(sgui::Window* parent, Config& config, CapabilityProbe probe, VolumeApplier volumes)
    : Dialog(parent, sgui::Point(30, 30), sgui::Point(360, 270), L"config", dialogId,
             sgui::DIALOG_MOVABLE | sgui::DIALOG_CLOSE_BUTTON),
      config_(config), probe_(std::move(probe)), volumes_(std::move(volumes))
{
    // Checked before any widget is made, so a second dialog is turned down early.
    sgui::requireVacant(openOne, "ConfigDialog::ConfigDialog()");
    using sgui::Point;

    auto* resolutionLabel = new sgui::Label(this, Point(leftX, 30), Point(170, 16), L"画面解像度");
    new sgui::ToolTip(resolutionLabel, resolutionTip);
    resolutionList_ = new sgui::List(this, Point(leftX, 48), Point(170, 80), resolutionId);
    for (const auto& [w, h] : resolutions()) {
        wchar_t text[32];
        std::swprintf(text, 32, L"%dx%d", w, h);
        resolutionList_->addItem(new sgui::ListItem(text));
    }
    // A size that is not in the table, which the settings file may well name, selects nothing here
    // and stays in Config until the player picks an entry.
    for (std::size_t i = 0; i < resolutions().size(); ++i)
        if (resolutions()[i] == std::make_pair(config_.width(), config_.height()))
            resolutionList_->selectAt(i);

    // The setters below capture the Config object that c refers to, not the local name, so they
    // remain valid after the constructor returns.
    Config& c = config_;
    addToggle(toggleAt(0), toggleWidth, L"フルスクリーン", fullscreenId, c.fullscreen(), fullscreenTip,
              [&c](bool on) { c.setFullscreen(on); });
    addToggle(toggleAt(1), toggleWidth, L"VSync", vsyncId, c.vsync(), vsyncTip, [&c](bool on) { c.setVsync(on); });
    // Both checked against the machine when switched on.
    addToggle(toggleAt(2), toggleWidth, L"頂点バッファ", vertexBufferId, c.vertexBuffer(), vertexBufferTip, nullptr);
    addToggle(toggleAt(3), toggleWidth, L"追加光源", exlightId, c.exlight(), exlightTip, [&c](bool on) { c.setExlight(on); });
    addToggle(toggleAt(4), toggleWidth, L"ブラー無効化", noBlurId, c.noBlur(), noBlurTip, [&c](bool on) { c.setNoBlur(on); });
    addToggle(toggleAt(5), toggleWidth, L"30FPS", fps30Id, c.fps30(), fps30Tip, [&c](bool on) { c.setFps30(on); });
    // No setter here: toggled() deals with this id itself, because switching on has to go through
    // switchShader().
    addToggle(toggleAt(6), toggleWidth, L"シェーダ", shaderId, c.shader(), shaderTip, nullptr);
    addToggle(toggleAt(7), toggleWidth, L"背景簡略化", simpleBgId, c.simpleBg(), simpleBgTip,
              [&c](bool on) { c.setSimpleBg(on); });

    const float bloomY = 136;
    auto* bloomLabel = new sgui::Label(this, Point(leftX, bloomY + 2), Point(80, 16), L"ブルーム");
    new sgui::ToolTip(bloomLabel, bloomTip);
    bloomValue_ = addStepper(90, bloomY, bloomDownId, bloomUpId, bloomTip);
    const float threadY = 160;
    auto* threadLabel = new sgui::Label(this, Point(leftX, threadY + 2), Point(80, 16), L"並列処理");
    new sgui::ToolTip(threadLabel, threadTip);
    threadValue_ = addStepper(90, threadY, threadDownId, threadUpId, threadTip);

    const float nameY = 186;
    new sgui::Label(this, Point(leftX, nameY + 2), Point(80, 16), L"スコアネーム:");
    nameEdit_ = new sgui::Edit(this, Point(90, nameY), Point(90, rowHeight), widen(c.scoreName()), nameId);

    addToggle(toggleAt(8), toggleWidth, L"自動アップデート", updateId, c.update(), updateTip, [&c](bool on) { c.setUpdate(on); });
    addToggle(toggleAt(9), toggleWidth, L"FPS表示", showFpsId, c.showFps(), showFpsTip, [&c](bool on) { c.setShowFps(on); });
    addToggle(toggleAt(10), toggleWidth, L"OBJ数表示", showObjId, c.showObj(), showObjTip, [&c](bool on) { c.setShowObj(on); });

    // The volume of a stream that is switched on follows its setting at once.
    const float bgmY = 216;
    // Config stores an off flag while the button shows the positive sense, hence the negation both
    // in the initial state and in the setter.
    addToggle(Point(leftX, bgmY + 1), volumeToggleWidth, L"BGM", bgmId, !c.musicOff(), nullptr, [this, &c](bool on) {
        c.setMusicOff(!on);
        applyVolumes();
    });
    bgmValue_ = addStepper(90, bgmY, bgmDownId, bgmUpId, nullptr);
    const float seY = 240;
    addToggle(Point(leftX, seY + 1), volumeToggleWidth, L"SE", seId, !c.effectsOff(), nullptr, [this, &c](bool on) {
        c.setEffectsOff(!on);
        applyVolumes();
    });
    seValue_ = addStepper(90, seY, seDownId, seUpId, nullptr);
    // Needs all four stepper labels to exist; addStepper() creates them empty.
    showValues();
    // A toggle reports "on" as a press.
    subscribe(sgui::EVENT_BUTTON_PRESS);
    // Carries two meanings: "off" from a toggle, and a step from a "<" or ">" button.
    subscribe(sgui::EVENT_BUTTON_CLICK);
    subscribe(sgui::EVENT_EDIT_CHANGE);
    subscribe(sgui::EVENT_LIST_SELECT);
    // Last on purpose: if something above throws, the destructor does not run, and a pointer set
    // earlier would be left dangling.
    openOne = this;
}

ConfigDialog::~ConfigDialog()
{
    sgui::leaveSlot(openOne, this);
}

// Leaves the slot at closing time; the destructor does the same for a dialog that is destroyed
// without being closed.
void ConfigDialog::close()
{
    sgui::leaveSlot(openOne, this);
    Dialog::close();
}

ConfigDialog* ConfigDialog::getOpen() { return openOne; }

sgui::ToggleButton* ConfigDialog::addToggle(sgui::Point position, float width, const wchar_t* caption, int id,
                                            bool on, const wchar_t* toolTip, std::function<void(bool)> set)
{
    auto* button = new sgui::ToggleButton(this, position, sgui::Point(width, toggleHeight), caption, id);
    button->setState(on ? 1 : 0);
    if (toolTip)
        new sgui::ToolTip(button, toolTip);
    // Listed even when the setter is empty, because handleEvent() recognises a toggle by finding
    // it here.
    toggles_.push_back({button, std::move(set)});
    return button;
}

// Returns the value label for showValues() to fill. With x = 90 the buttons cover 90-110 and
// 156-176 and the label 114-152, which keeps clear of the right column at 190.
sgui::Label* ConfigDialog::addStepper(float x, float y, int downId, int upId, const wchar_t* toolTip)
{
    using sgui::Point;
    auto* down = new sgui::Button(this, Point(x, y), Point(20, rowHeight), L"<", downId);
    auto* value = new sgui::Label(this, Point(x + 24, y + 2), Point(38, 16), L"");
    auto* up = new sgui::Button(this, Point(x + 66, y), Point(20, rowHeight), L">", upId);
    if (toolTip) {
        new sgui::ToolTip(down, toolTip);
        new sgui::ToolTip(up, toolTip);
    }
    return value;
}

// Returns true for events used up here; whatever is not recognised goes on to Dialog.
bool ConfigDialog::handleEvent(sgui::Event* event)
{
    if (event->getDestination() != this)
        return Dialog::handleEvent(event);
    sgui::Window* source = event->getSource();
    switch (event->getType()) {
    case sgui::EVENT_BUTTON_PRESS:
    case sgui::EVENT_BUTTON_CLICK:
        for (const Toggle& t : toggles_)
            if (t.button == source) {
                // The event type is the new state: a press from the VSync toggle ends in
                // setVsync(true), a click in setVsync(false).
                toggled(t.button, event->getType() == sgui::EVENT_BUTTON_PRESS);
                return true;
            }
        // Steppers are told apart by id alone, so the parent is checked to keep out a button of
        // another window that has the same number.
        if (event->getType() == sgui::EVENT_BUTTON_CLICK && source && source->getParent() == this &&
            stepped(source->getID()))
            return true;
        break;
    case sgui::EVENT_LIST_SELECT:
        if (source == resolutionList_) {
            // A selection event may come without an item; the resolution is then left alone.
            if (sgui::ListItem* item = static_cast<sgui::ListEvent*>(event)->getItem())
                resolutionChosen(item->getText());
            return true;
        }
        break;
    case sgui::EVENT_EDIT_CHANGE:
        if (source == nameEdit_) {
            nameTyped(static_cast<sgui::EditEvent*>(event)->getText());
            return true;
        }
        break;
    default:
        break;
    }
    return Dialog::handleEvent(event);
}

// Switching the shader or the vertex buffer on can be refused, so those cases come first;
// switching them off needs no check. Everything else goes through the setter given to addToggle().
void ConfigDialog::toggled(sgui::ToggleButton* button, bool on)
{
    const int id = button->getID();
    if (id == shaderId && on)
        return switchShader(button);
    if (id == vertexBufferId && on)
        return switchVertexBuffer(button);
    if (id == shaderId)
        return config_.setShader(false);
    if (id == vertexBufferId)
        return config_.setVertexBuffer(false);
    // The t.set test matters because calling an empty std::function throws.
    for (const Toggle& t : toggles_)
        if (t.button == button && t.set)
            t.set(on);
}

void ConfigDialog::switchShader(sgui::ToggleButton* button)
{
    const DisplayCapabilities caps = capabilities();
    const vesk::OptionVerdict verdict = vesk::verdictForShader(caps.shaderSupported, caps.bitsPerPixel);
    // The message does not depend on keepOn: a verdict can carry a warning and still leave the
    // option on.
    if (verdict.caption)
        showMessage(verdict.caption, verdict.text);
    // On refusal only the button is put back; Config is not touched. A setting that was already on
    // when the dialog opened is not checked at all.
    if (verdict.keepOn)
        config_.setShader(true);
    else
        button->setState(0);
}

void ConfigDialog::switchVertexBuffer(sgui::ToggleButton* button)
{
    const vesk::OptionVerdict verdict = vesk::verdictForVertexBuffer(capabilities().vertexBufferSupported);
    if (verdict.caption)
        showMessage(verdict.caption, verdict.text);
    if (verdict.keepOn)
        config_.setVertexBuffer(true);
    else
        button->setState(0);
}

void ConfigDialog::showMessage(const wchar_t* caption, const wchar_t* text)
{
    new sgui::MessageDialog(this, sgui::Point(50, 50), sgui::Point(300, 150), caption, text);
}

// Returns false only for an id that is no stepper, so a step that is stopped at a limit still
// counts as handled.
bool ConfigDialog::stepped(int id)
{
    switch (id) {
    case bloomUpId:
    case bloomDownId:
        // load() does not limit bloom, so the clamp also brings a value from the file back into
        // 0-1 at the first step. The volumes below work the same way.
        config_.setBloom(std::clamp(config_.bloom() + (id == bloomUpId ? bloomStep : -bloomStep), 0.0f, 1.0f));
        break;
    case threadUpId:
    case threadDownId: {
        const int next = config_.thread() + (id == threadUpId ? 1 : -1);
        // The range that Config::setThread() clamps to. At 8, a step up gives 9 and is dropped.
        if (next >= 1 && next <= 8)
            config_.setThread(next);
        break;
    }
    case bgmUpId:
    case bgmDownId:
        config_.setBgmVolume(
            std::clamp(config_.bgmVolume() + (id == bgmUpId ? volumeStep : -volumeStep), 0, maxVolume));
        applyVolumes();
        break;
    case seUpId:
    case seDownId:
        config_.setSeVolume(std::clamp(config_.seVolume() + (id == seUpId ? volumeStep : -volumeStep), 0, maxVolume));
        applyVolumes();
        break;
    default:
        return false;
    }
    // Rereads all four values from Config, so the labels show what was stored and not what was
    // asked for.
    showValues();
    return true;
}

void ConfigDialog::resolutionChosen(const std::wstring& text)
{
    int width = 0, height = 0;
    // Reads back the text the constructor formatted, so both patterns must stay alike. "1024x768"
    // gives 1024 and 768; unless both numbers are found, nothing changes.
    if (std::swscanf(text.c_str(), L"%dx%d", &width, &height) == 2)
        config_.setResolution(width, height);
}

void ConfigDialog::nameTyped(const std::wstring& text)
{
    // Network threads read the name under the same lock.
    vesk::ScopedLock hold(config_.getLock());
    // setScoreName() and scoreName() take this lock again, which works because it is recursive.
    // Holding it across both makes the box show the name just set.
    config_.setScoreName(narrow(text));
    // The box gets the normalised name back: "a,b" becomes "a.b", and in a UTF-8 locale five kana
    // of 3 bytes each (15 bytes) are cut to four (12 bytes).
    nameEdit_->setText(widen(config_.scoreName()));
}

void ConfigDialog::showValues()
{
    bloomValue_->setText(format(L"%.1f", static_cast<double>(config_.bloom())));
    threadValue_->setText(format(L"%d", config_.thread()));
    bgmValue_->setText(format(L"%d", config_.bgmVolume()));
    seValue_->setText(format(L"%d", config_.seVolume()));
}

DisplayCapabilities ConfigDialog::capabilities() const
{
    // Asked anew at each switch-on, with no result kept; without a probe the real display is
    // queried.
    return probe_ ? probe_() : queryDisplayCapabilities();
}

void ConfigDialog::applyVolumes()
{
    // Without an applier a volume change only reaches Config.
    if (volumes_)
        volumes_(config_);
}

ConfigDialog* openConfigDialog(sgui::Window* parent, Config& config, VolumeApplier volumes)
{
    // If a dialog is already open it is returned as it is, and the parent, config and volumes
    // passed in are ignored.
    if (ConfigDialog* open = ConfigDialog::getOpen())
        return open;
    // The empty probe makes capabilities() use queryDisplayCapabilities(). The constructor records
    // the new dialog as the open one.
    return new ConfigDialog(parent, config, {}, std::move(volumes));
}

} // namespace trenzel
