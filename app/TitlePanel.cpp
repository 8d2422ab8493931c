/*
 * Runs the title screen as a window that registers itself in screens().title for as long as it is
 * open. The constructor builds the background and buttons and then runs one update, so the
 * background must exist before that call. Each update hands the background a message and has it
 * processed at once; each draw paints the background, a dark veil and the logo, in that order.
 * Button clicks and key releases end in the shared dialog and fade functions.
 */
#include "app/TitlePanel.h"

#include <GL/gl.h>

#include <cstdio>
#include <stdexcept>

#include "app/Screens.h"
#include "media/Audio.h"
#include "media/IMusic.h"
#include "media/IResource.h"
#include "render/TitleBackground.h"
#include "sgui/Button.h"
#include "sgui/Drawing.h"
#include "sgui/Event.h"
#include "sgui/Label.h"
#include "sgui/OpenSlot.h"
#include "vesk/MatrixSaver.h"
#include "vesk/Texture.h"
#include "world/Services.h"

namespace trenzel {

namespace {

constexpr int escapeKey = 27;
constexpr int f10Key = 291;

// Rounds the version to two decimals, so 1.0901 gives "version 1.09 / trenzel team". Widening char
// by char is enough because the text is plain ASCII.
std::wstring versionText()
{
    char text[64];
    std::snprintf(text, sizeof text, "version %.2f", TitlePanel::version);
    const std::string narrow = std::string(text) + " / trenzel team";
    return std::wstring(narrow.begin(), narrow.end());
}

} // namespace

TitlePanel::TitlePanel(sgui::Window* parent)
    : Panel(parent, sgui::Point(0, 0), parent ? parent->getSize() : sgui::Point(640, 480))
{
    // The window's own destructor takes it out of the tree again.
    sgui::takeSlot(screens().title, this, "TitlePanel::TitlePanel()");
    updateChatScreen();
    setBorderColor(sgui::Color(0, 0, 0, 0));
    background_ = new title::Background();
    if (IResource* resource = Services::getResource())
        resource->loadMusic("title.ogg")->play(musicLoops);
    subscribe(sgui::EVENT_BUTTON_CLICK);
    subscribe(sgui::EVENT_DIALOG_CLOSED);
    subscribe(sgui::EVENT_LIST_DOUBLE_CLICK);
    subscribe(sgui::EVENT_KEY_UP);
    subscribe(sgui::EVENT_DIALOG_ANSWER);

    const sgui::Point buttonSize(120, 20);
    new sgui::Button(this, sgui::Point(260, 300), buttonSize, L"start", startButton);
    new sgui::Button(this, sgui::Point(260, 340), buttonSize, L"record", recordButton);
    new sgui::Button(this, sgui::Point(260, 380), buttonSize, L"config", configButton);
    new sgui::Button(this, sgui::Point(260, 420), buttonSize, L"exit", exitButton);
    new sgui::Label(this, sgui::Point(450, 465), sgui::Point(260, 20), versionText());

    // The first frame already shows the background in motion.
    update();
}

TitlePanel::~TitlePanel()
{
    // After close() the slot has already been left, so the chat screen is updated here only when
    // this call is the one that leaves it.
    if (sgui::leaveSlot(screens().title, this))
        updateChatScreen();
    if (background_)
        background_->release();
}

void TitlePanel::close()
{
    if (sgui::leaveSlot(screens().title, this))
        updateChatScreen();
    Panel::close();
}

void TitlePanel::update()
{
    Panel::update();
    // The same message object is sent every update, so it must be processed before the next one.
    background_->receive(&updateMessage_);
    background_->processMessages();
}

void TitlePanel::draw()
{
    {
        // The inner block ends the saver's life before the veil and logo are drawn in window
        // coordinates.
        vesk::ViewportSaver saver;
        setupProjection();
        glEnable(GL_LIGHTING);
        glEnable(GL_DEPTH_TEST);
        glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
        background_->draw();
        glDisable(GL_DEPTH_TEST);
        glDisable(GL_LIGHTING);
    }
    sgui::setColor(sgui::Color(0, 0, 0, 0.2f));
    sgui::fillRect(sgui::Rect(getWidth() + 1, 0, -1, getHeight() + 1));
    // Back to opaque white, or the veil's colour would tint the logo.
    sgui::setColor(sgui::Color(1, 1, 1, 1));

    IResource* resource = Services::getResource();
    if (!resource)
        return;
    vesk::Ref<vesk::Texture> logo = resource->getTexture("title.png");
    // The logo leaves the depth buffer untouched. Writing must be switched on again afterwards,
    // since a depth clear obeys the mask too.
    glDepthMask(GL_FALSE);
    glEnable(GL_TEXTURE_2D);
    logo->bind();
    glBegin(GL_QUADS);
    glTexCoord2f(0, 0);
    glVertex2f(125, 80);
    glTexCoord2f(0, 1);
    glVertex2f(125, 200);
    glTexCoord2f(1, 1);
    glVertex2f(525, 200);
    glTexCoord2f(1, 0);
    glVertex2f(525, 80);
    glEnd();
    logo->unbind();
    glDisable(GL_TEXTURE_2D);
    glDepthMask(GL_TRUE);
}

bool TitlePanel::handleEvent(sgui::Event* event)
{
    switch (event->getType()) {
    case sgui::EVENT_BUTTON_CLICK: {
        sgui::Window* source = event->getSource();
        // Identifiers count only for direct children: a button 100 inside another window does not
        // quit the game.
        if (!source || source->getParent() != this)
            return false;
        switch (source->getID()) {
        case exitButton: fadeToExit(); return true;
        case startButton: openDialog(DialogSlot::Start, this); return true;
        case configButton: openDialog(DialogSlot::Config, this); return true;
        case recordButton: openDialog(DialogSlot::Record, this); return true;
        default: return false;
        }
    }
    case sgui::EVENT_KEY_UP: {
        const int key = static_cast<sgui::KeyboardEvent*>(event)->getKey();
        if (key == escapeKey) {
            fadeToExit();
            return true;
        }
        // Toggles the config dialog: a second release closes what the first opened.
        if (key == f10Key) {
            if (getDialog(DialogSlot::Config))
                closeDialog(DialogSlot::Config);
            else
                openDialog(DialogSlot::Config, this);
            return true;
        }
        return false;
    }
    default:
        return false;
    }
}

} // namespace trenzel
