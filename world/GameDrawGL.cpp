// The GL side of the game: its camera's matrices, the draw pass and the score display. Without a
// GL context (headless) nothing here calls GL; the camera still computes its matrices, since
// objects project points with them during the step.

#include <algorithm>
#include <string>

#include <GL/gl.h>

#include "input/InputClientReplay.h"
#include "sgui/App.h"
#include "sgui/Drawing.h"
#include "sgui/Font.h"
#include "world/Game.h"
#include "world/GameObject.h"
#include "world/Services.h"

namespace trenzel {

namespace {

std::wstring widen(const std::string& s) { return std::wstring(s.begin(), s.end()); }

const sgui::Font* applicationFont()
{
    sgui::App* app = sgui::App::instance();
    return app ? app->getDefaultFont() : nullptr;
}

void drawLine(const std::string& text, float x, float y)
{
    sgui::drawText(applicationFont(), widen(text), sgui::Rect(x + 640, x, y, y + 480),
                   sgui::ALIGN_LEFT | sgui::ALIGN_TOP);
}

} // namespace

void Game::Camera::apply()
{
    if (Services::hasGraphics())
        vesk::PerspectiveCamera::apply();
    else
        updateMatrices();
}

void Game::draw()
{
    drawing_ = true;
    camera_.apply();
    const bool gl = Services::hasGraphics();
    if (gl)
        light_.enable();
    refreshDrawList();
    // Equal priorities keep id order.
    std::stable_sort(drawList_.begin(), drawList_.end(),
                     [](GameObject* a, GameObject* b) { return a->getDrawPriority() < b->getDrawPriority(); });
    for (GameObject* o : drawList_)
        o->draw();
    if (gl) {
        light_.disable();
        drawScore();
    }
    drawing_ = false;
}

void Game::drawScore()
{
    glMatrixMode(GL_PROJECTION);
    glPushMatrix();
    glLoadIdentity();
    glOrtho(0, 640, 480, 0, -1, 1);
    glMatrixMode(GL_MODELVIEW);
    glPushMatrix();
    glLoadIdentity();
    glDisable(GL_LIGHTING);
    glDisable(GL_DEPTH_TEST);

    sgui::setColor(sgui::Color(1, 1, 1, 1));
    drawLine(getScoreText(), 5, 5);
    if (InputClientReplay* replay = getReplayClient())
        drawLine(getReplayTimeText(replay->getRecordLength()), 300, 5);
    if (combo_ > 0) {
        sgui::setColor(sgui::Color(1, 1, 1, getComboAlpha()));
        drawLine(getComboText(), 5, 40);
        sgui::setColor(sgui::Color(0, 0, 0, 0.5f));
        sgui::fillRect(sgui::Rect(55, 5, 55, 59));
        sgui::setColor(sgui::Color(1, 1, 1, 1));
        sgui::fillRect(sgui::Rect(6 + getComboBarLength(), 6, 56, 58));
    }
    sgui::setColor(sgui::Color(1, 1, 1, 1));

    glEnable(GL_DEPTH_TEST);
    glEnable(GL_LIGHTING);
    glMatrixMode(GL_PROJECTION);
    glPopMatrix();
    glMatrixMode(GL_MODELVIEW);
    glPopMatrix();
}

} // namespace trenzel
