// The ship's GL side: its glow light, body, lock ring, aim line, flare, blast box and gauges.
// Drawing only reads the ship; nothing here changes the game.

#include <GL/glew.h>

#include <cmath>

#include "config/Config.h"
#include "media/IResource.h"
#include "player/Player.h"
#include "player/WeaponDrawing.h"
#include "media/VertexBufferObject.h"
#include "sgui/App.h"
#include "sgui/Drawing.h"
#include "sgui/Font.h"
#include "vesk/Camera.h"
#include "vesk/Light.h"
#include "vesk/ScreenMatrix.h"
#include "world/IGame.h"
#include "world/Services.h"

namespace trenzel {

namespace {

// 180/π, as atan2 gives radians and glRotatef takes degrees.
constexpr float degreesPerRadian = 57.29577951308232f;

sgui::Color colorOf(const vesk::vector4& c) { return sgui::Color(c.x, c.y, c.z, c.w); }

// GL keeps the emission until it is set again, so whoever sets one here must put it back, as
// drawBody does.
void setMaterialEmission(const vesk::vector4& c)
{
    const GLfloat e[4] = {c.x, c.y, c.z, c.w};
    glMaterialfv(GL_FRONT, GL_EMISSION, e);
}

} // namespace

void Player::draw()
{
    if (!Services::hasGraphics())
        return;
    // The glow lights what is drawn after the ship and, in the next frame, before it.
    if (!light_) {
        light_ = std::make_unique<vesk::Light>();
        light_->setSpecular(vesk::vector4(0.0f, 0.0f, 0.0f, 1.0f));
        light_->setAttenuation(1.0f, 0.02f, 0.0f);
    }
    light_->setDiffuse(lightColor_);
    light_->setPosition(getLightPosition());
    const Config* config = Services::getConfig();
    // A missing config counts as lights allowed. The blue channel alone decides: at lightColor_.z
    // of 0 the light is switched off, whatever red and green hold.
    if ((!config || config->exlight()) && lightColor_.z > 0.0f)
        light_->enable();
    else
        light_->disable();

    // Lives until draw() returns, so its scope spans the five steps below but not the light set up
    // above.
    DrawState state;
    drawBody();
    drawRing();
    drawAim();
    drawBlastBox();
    drawGauges();
}

void Player::drawBody()
{
    IResource* resource = Services::getResource();
    // Without a resource or a cube the body is skipped before any GL state changes; the other
    // steps still draw.
    vesk::Ref<VertexBufferObject> cube = resource ? resource->getModel("cube") : vesk::Ref<VertexBufferObject>();
    if (!cube)
        return;
    glEnable(GL_LIGHTING);
    glEnable(GL_DEPTH_TEST);
    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);
    glDisable(GL_TEXTURE_2D);
    const GLfloat diffuse[4] = {0.75f, 0.75f, 0.8f, 1.0f};
    const GLfloat ambient[4] = {0.3f, 0.3f, 0.35f, 1.0f};
    glMaterialfv(GL_FRONT, GL_DIFFUSE, diffuse);
    glMaterialfv(GL_FRONT, GL_AMBIENT, ambient);
    // emission_.w works as a switch: at 0.02 or less the colour is not sent at all.
    if (emission_.w > 0.02f)
        setMaterialEmission(emission_);
    // The "cube" model is the ship's own drawing box (half side 7), turned by the spin.
    glPushMatrix();
    glMultMatrixf(getMatrix().data());
    cube->bind();
    cube->draw();
    cube->unbind();
    glPopMatrix();
    // Black again, or lit geometry drawn later would keep glowing in the ship's colour.
    setMaterialEmission(vesk::vector4(0.0f, 0.0f, 0.0f, 1.0f));
}

void Player::drawRing()
{
    beginEffect(false, true);
    glDisable(GL_TEXTURE_2D);
    const vesk::vector4& p = getPosition();
    const std::vector<float> alphas = getRingAlphas();
    // The aim's angle plus 4° per frame counted: aiming straight up at count 10 gives 90 + 40 =
    // 130°, and 90 counts make a full turn.
    const float turn = std::atan2(direction_.y, direction_.x) * degreesPerRadian + static_cast<float>(frameCount_) * 4.0f;
    glPushMatrix();
    glTranslatef(p.x, p.y, p.z);
    glRotatef(turn, 0.0f, 0.0f, 1.0f);
    glLineWidth(1.5f);
    glBegin(GL_LINE_LOOP);
    const float n = static_cast<float>(alphas.size());
    // The points are spread evenly, four of them at 0°, 90°, 180° and 270°, and the loop joins the
    // last to the first. GL blends alpha between neighbours, so a faint slot dims the two edges
    // that meet at it.
    for (std::size_t i = 0; i < alphas.size(); ++i) {
        const float a = 6.2831853f * static_cast<float>(i) / n;
        glColor4f(0.9f, 0.9f, 1.0f, alphas[i]);
        glVertex3f(20.0f * std::cos(a), 20.0f * std::sin(a), 0.0f);
    }
    glEnd();
    glPopMatrix();
}

void Player::drawAim()
{
    beginEffect(true, true);
    glDisable(GL_TEXTURE_2D);
    const vesk::vector4& p = getPosition();
    const vesk::vector4 tip = p + direction_ * 100.0f;
    glLineWidth(2.0f);
    glBegin(GL_LINES);
    // The two vertex colours are blended along the line, which fades from solid white at the ship
    // to fully transparent blue 100 units out.
    glColor4f(1.0f, 1.0f, 1.0f, 1.0f);
    glVertex3f(p.x, p.y, p.z);
    glColor4f(0.0f, 0.0f, 1.0f, 0.0f);
    glVertex3f(tip.x, tip.y, tip.z);
    glEnd();

    // The flare at the muzzle takes the charge's colour.
    const vesk::vector4 flare(glowColor_.x, glowColor_.y, glowColor_.z, 0.5f + 0.5f * glowColor_.w);
    // The flare's alpha is 0.5 at a glow w of 0 and 1.0 at a w of 1, so it still shows without any
    // charge glow.
    drawSprite(getLightPosition(), 20.0f, static_cast<float>(frameCount_) * 0.33f, textureNamed("flare.png"), flare);
}

void Player::drawBlastBox()
{
    // Level 0 has no blast, and getBlastBox covers only levels 1 to 3.
    if (chargeLevel_ <= 0)
        return;
    beginEffect(false, false);
    glDisable(GL_TEXTURE_2D);
    const vesk::vector4& c = getLevelColor(chargeLevel_);
    // The sine advances 2.5° per game frame, so the pulse repeats every 144 frames and swings the
    // alpha below between 0.2 and 0.8.
    const float pulse = static_cast<float>(std::sin(getGame().getFrame() * 2.5 / 57.29577951308232));
    glColor4f(c.x + 0.2f, c.y + 0.2f, c.z + 0.2f, 0.2f + 0.3f * (pulse + 1.0f));
    const vesk::Box box = getBlastBox(chargeLevel_);
    glPushMatrix();
    // The box is given in the aim frame, so this matrix both places it at the ship and turns it
    // with the aim.
    glMultMatrixf(getAimFrame().data());
    glLineWidth(1.0f);
    glBegin(GL_LINES);
    // The twelve edges: corners that differ in one bit.
    for (int a = 0; a < 8; ++a) {
        for (int bit = 1; bit < 8; bit <<= 1) {
            // Going only from a clear bit to a set one draws each edge once: corner 5 (binary 101)
            // yields just the edge to 7. Without this, all twelve would be drawn twice.
            if (a & bit)
                continue;
            const vesk::vector4 p = box.corner(a);
            const vesk::vector4 q = box.corner(a | bit);
            glVertex3f(p.x, p.y, p.z);
            glVertex3f(q.x, q.y, q.z);
        }
    }
    glEnd();
    glPopMatrix();
}

void Player::drawGauges()
{
    beginEffect(false, false);
    glDisable(GL_TEXTURE_2D);
    // setLife stores at most maxLife, so the share does not pass 1; a life of 100 gives 0.25.
    const float lifeShare = getLife() / maxLife;
    const vesk::vector4& level = getLevelColor(chargeLevel_);
    const vesk::vector4 progressColor =
        chargeLevel_ > 0 ? getLevelColor(chargeLevel_ + 1) : vesk::vector4(1.0f, 1.0f, 1.0f, 0.2f);
    const float progress = chargeLevel_ < maxChargeLevel ? charge_ / chargeStep_ : 0.0f;

    const bool alone = getGame().getPlayerCount() <= 1;
    vesk::vector4 screen;
    // With several participants the gauges follow the ship, and one that cannot be projected gets
    // none. Alone they have a fixed place, and screen stays unused.
    if (!alone && !getGame().getCamera()->projectToScreen(getPosition(), screen))
        return;

    vesk::ScreenMatrix onScreen(vesk::screenWidth, vesk::screenHeight);
    // Left, top, width of the gauges, and the height of each bar.
    float x, lifeTop, chargeTop, width, lifeHeight, chargeHeight;
    if (alone) {
        x = 5.0f;
        lifeTop = 465.0f;
        chargeTop = 457.0f;
        width = 200.0f;
        lifeHeight = 10.0f;
        chargeHeight = 7.0f;
    } else {
        // A ship at screen (320, 240) gets bars from x = 290, life at 272 to 277 and charge at 267
        // to 271, leaving one unit between them.
        x = screen.x - 30.0f;
        lifeTop = screen.y + 32.0f;
        chargeTop = screen.y + 27.0f;
        width = 50.0f;
        lifeHeight = 5.0f;
        chargeHeight = 4.0f;
        sgui::App* app = sgui::App::instance();
        sgui::setColor(sgui::Color(1.0f, 1.0f, 1.0f, 0.8f));
        // Rect takes the right edge before the left, here and in the bars below.
        sgui::drawText(app ? app->getDefaultFont() : nullptr, name_,
                       sgui::Rect(x + 200.0f, x, screen.y + 10.0f, screen.y + 30.0f), sgui::ALIGN_LEFT | sgui::ALIGN_TOP);
        // Set again after the text, because the bars are plain untextured fills.
        beginEffect(false, false);
        glDisable(GL_TEXTURE_2D);
    }
    // A bar inside its background: one unit in, alone; flush with several.
    const float inset = alone ? 1.0f : 0.0f;
    // Captures by reference, so it uses the layout chosen above. The share scales the width from
    // the left edge: 0.25 of 50 fills 12.5 units. The inset comes off both top and bottom, so the
    // lone player's 10-unit life bar is 8 high.
    auto bar = [&](float top, float height, float share, const vesk::vector4& color) {
        sgui::setColor(colorOf(color));
        sgui::fillRect(sgui::Rect(x + inset + share * width, x + inset, top + inset, top + height - inset));
    };

    sgui::setColor(sgui::Color(0.0f, 0.0f, 0.0f, 0.5f));
    sgui::fillRect(sgui::Rect(x + width, x, lifeTop, lifeTop + lifeHeight));
    bar(lifeTop, lifeHeight, lifeShare, bodyColor_);

    sgui::setColor(sgui::Color(0.0f, 0.0f, 0.0f, 0.5f));
    sgui::fillRect(sgui::Rect(x + width, x, chargeTop, chargeTop + chargeHeight));
    // Order matters: the progress bar is laid over the full bar of the reached level. Halfway
    // through level 1, the left half shows level 2's colour and the rest level 1's. At level 3
    // only the full bar remains.
    if (chargeLevel_ > 0)
        bar(chargeTop, chargeHeight, 1.0f, level);
    if (chargeLevel_ < maxChargeLevel)
        bar(chargeTop, chargeHeight, progress, progressColor);
    sgui::setColor(sgui::Color(1.0f, 1.0f, 1.0f, 1.0f));
}

} // namespace trenzel
