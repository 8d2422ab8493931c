// TRENZEL_TEST_DISPLAY
// The attribute templates' drawing in a real game under a tilted camera: boxes, a hit-flashing
// box with its life gauge, a spinning cube, a debris batch, sprites and two trails, each checked
// where the camera projects it; the GL state the draw operations leave behind; the batch's draw
// calls; and nothing at all without graphics.

#include "vesk/tests/GLTestWindow.h"

#include <cmath>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "media/Resource.h"
#include "media/VertexBufferObject.h"
#include "vesk/Bitmap.h"
#include "vesk/Box.h"
#include "vesk/Camera.h"
#include "vesk/Texture.h"
#include "vesk/tests/TempDir.h"
#include "world/BatchDrawer.h"
#include "world/Box.h"
#include "world/HaveHitFlash.h"
#include "world/HavePosition.h"
#include "world/HaveSprite.h"
#include "world/HaveTransform.h"
#include "world/ObjectDraw.h"
#include "world/PolyLine.h"
#include "world/SpinningCube.h"
#include "world/SpriteDrawer.h"
#include "world/tests/GameFixture.h"

namespace trenzel {
namespace {

using vesk::vector4;

const std::string builtArchive = std::string(TRENZEL_BINARY_DIR) + "/bin/resource/resource.rpk";

// --- the scene's objects --------------------------------------------------------------------

struct Crate : Box<HavePosition<IEnemy>> {
    Crate() { getGame().registerObject(this); }
    vesk::ICollisionModel* getCollisionModel() override { return nullptr; }
};

// Stands in for the breakable chain: a life.
template <class T>
struct Lives : T {
    virtual float getLife() { return life_; }
    virtual void setLife(float life) { life_ = life; }
    float life_ = 100;
};

struct Target : HaveHitFlash<Box<HavePosition<Lives<IEnemy>>>> {
    Target() { getGame().registerObject(this); }
    vesk::ICollisionModel* getCollisionModel() override { return nullptr; }
};

struct Ship : SpinningCube<Box<HavePosition<IEnemy>>> {
    Ship() { getGame().registerObject(this); }
    vesk::ICollisionModel* getCollisionModel() override { return nullptr; }
};

// Debris: drawn only by its batch.
struct Piece : SpinningCube<HavePosition<IFraction>> {
    Piece() { getGame().registerObject(this); }
    vesk::ICollisionModel* getCollisionModel() override { return nullptr; }
    float getVolume() override { return 1; }
    float getDrawPriority() override { return -1; }
};

using Glint = HaveSprite<HaveTransform<IEffect>>;

// A turned box whose own draw can give way to one batch of placed quads for all of them.
struct Turned : Box<HaveTransform<IEnemy>> {
    Turned() { getGame().registerObject(this); }
    vesk::ICollisionModel* getCollisionModel() override { return nullptr; }
    void draw() override
    {
        if (!batched)
            Box::draw();
    }
    static inline bool batched = false;
};

struct PlacedBatch : IEffect {
    PlacedBatch() { getGame().registerObject(this); }
    const vector4& getPosition() override { return position_; }
    const vesk::matrix44& getMatrix() override { return matrix_; }
    void draw() override
    {
        if (!Turned::batched)
            return;
        ViewSight sight;
        const bool culled = currentViewSight(sight);
        EXPECT_TRUE(culled);
        std::vector<float> all, seen;
        seenQuads.clear();
        for (Turned* box : boxes) {
            const std::size_t before = seen.size();
            appendPlacedQuads(box->getMatrix(), box->getMesh().data(), boxVertexCount, nullptr, all);
            appendPlacedQuads(box->getMatrix(), box->getMesh().data(), boxVertexCount, culled ? &sight : nullptr, seen);
            seenQuads.push_back((seen.size() - before) / (4 * boxVertexFloats));
        }
        allQuads = all.size() / (4 * boxVertexFloats);
        drawPlacedQuads(seen);
    }
    std::vector<Turned*> boxes;
    std::size_t allQuads = 0;
    std::vector<std::size_t> seenQuads;
    vector4 position_{0, 0, 0, 1};
    vesk::matrix44 matrix_;
};

struct Trail : PolyLine<HavePosition<IBullet>> {
    Trail() { getGame().registerObject(this); }
};

// --- pictures -------------------------------------------------------------------------------

using Pixel = vesk::Bitmap::Pixel;

// 16 × 16, the upper half (t < 0.5) `top`, the lower half `bottom`.
vesk::Ref<vesk::Texture> twoTone(Pixel top, Pixel bottom)
{
    vesk::Bitmap bitmap(16, 16);
    for (unsigned y = 0; y < 16; ++y)
        for (unsigned x = 0; x < 16; ++x)
            bitmap(x, y) = y < 8 ? top : bottom;
    vesk::Ref<vesk::Texture> texture(new vesk::Texture);
    EXPECT_TRUE(texture->upload(bitmap));
    return texture;
}

const Pixel red(255, 0, 0, 255);
const Pixel green(0, 255, 0, 255);
const Pixel blue(0, 0, 255, 255);

struct Rgb {
    int r, g, b;
    int brightest() const { return std::max(r, std::max(g, b)); }
};

std::ostream& operator<<(std::ostream& out, const Rgb& c)
{
    return out << "(" << c.r << ", " << c.g << ", " << c.b << ")";
}

// The back buffer as read after drawing, addressed in the 640 × 480 screen's units (y downward).
class Frame {
public:
    Frame() : rgb_(640 * 480 * 3)
    {
        glPixelStorei(GL_PACK_ALIGNMENT, 1);
        glReadPixels(0, 0, 640, 480, GL_RGB, GL_UNSIGNED_BYTE, rgb_.data());
        glPixelStorei(GL_PACK_ALIGNMENT, 4);
    }
    Rgb at(float x, float y) const
    {
        const int col = static_cast<int>(x);
        const int row = static_cast<int>(480.0f - y);
        if (col < 0 || col >= 640 || row < 0 || row >= 480)
            return {-1, -1, -1};
        const unsigned char* p = &rgb_[(static_cast<std::size_t>(row) * 640 + col) * 3];
        return {p[0], p[1], p[2]};
    }
    bool save(const std::string& path) const
    {
        vesk::Bitmap bitmap(640, 480);
        for (unsigned y = 0; y < 480; ++y)
            for (unsigned x = 0; x < 640; ++x) {
                const Rgb c = at(static_cast<float>(x) + 0.5f, static_cast<float>(y) + 0.5f);
                bitmap(x, y) = Pixel(static_cast<unsigned char>(c.r), static_cast<unsigned char>(c.g),
                                     static_cast<unsigned char>(c.b), 255);
            }
        return bitmap.save(path);
    }

private:
    std::vector<unsigned char> rgb_;
};

// --- the fixture ----------------------------------------------------------------------------

bool lit(const Rgb& c) { return c.brightest() > 40; }

// A real game with graphics on, the resource manager on the built media (GL buffers allowed),
// and GL's default state as the display tests expect it. The manager writes archive members
// beside the archive while it loads them, so it works on a copy: other tests read the build's
// resource directory meanwhile.
class ObjectDrawTest : public test::GameTest {
protected:
    static void SetUpTestSuite()
    {
        vesk::test::openGLWindow();
        media_ = std::make_unique<vesk::test::TempDir>();
        std::filesystem::copy_file(builtArchive, *media_ / "resource.rpk");
    }
    static void TearDownTestSuite() { media_.reset(); }

    void SetUp() override
    {
        glViewport(0, 0, 640, 480);
        glMatrixMode(GL_PROJECTION);
        glLoadIdentity();
        glMatrixMode(GL_MODELVIEW);
        glLoadIdentity();
        glDisable(GL_LIGHTING);
        glDisable(GL_DEPTH_TEST);
        glDisable(GL_TEXTURE_2D);
        glDisable(GL_BLEND);
        glDepthMask(GL_TRUE);
        glColor4f(1, 1, 1, 1);
        glClearColor(0, 0, 0, 0);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        while (glGetError() != GL_NO_ERROR) {
        }
        Services::setGraphics(true);
        VertexBufferObject::setBufferObjectsAllowed(true);
        resource_ = vesk::Ref<IResource>(new Resource(media_->path() + "/"));
        Services::setResource(resource_.get());
        start();
        resetObjectDrawCalls();
    }
    void TearDown() override
    {
        game_.reset();
        Services::setResource(nullptr);
        resource_ = vesk::Ref<IResource>();
        VertexBufferObject::setBufferObjectsAllowed(false);
        EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
    }

    vesk::PerspectiveCamera& camera() { return *game_->getCamera(); }
    // Where the game's camera puts a world point on the 640 × 480 screen.
    vector4 screenOf(const vector4& p)
    {
        vector4 s;
        EXPECT_TRUE(camera().projectToScreen(vector4(p.x, p.y, p.z, 1), s));
        EXPECT_TRUE(s.x >= 0 && s.x < 640 && s.y >= 0 && s.y < 480) << "off screen: " << s.x << ", " << s.y;
        return s;
    }
    Rgb pixelOf(const Frame& frame, const vector4& p)
    {
        const vector4 s = screenOf(p);
        return frame.at(s.x, s.y);
    }

    // The 3-D pass of the game screen: lit, depth-tested.
    void drawGame()
    {
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        glEnable(GL_LIGHTING);
        glEnable(GL_DEPTH_TEST);
        resetObjectDrawCalls();
        game_->draw();
        glDisable(GL_LIGHTING);
        glDisable(GL_DEPTH_TEST);
    }

    // The lit pixels of a, and the pixels where a and b differ by more than 8 in some channel.
    struct Difference {
        int shown = 0, differ = 0;
    };
    static Difference compare(const Frame& a, const Frame& b)
    {
        Difference d;
        for (int y = 0; y < 480; ++y)
            for (int x = 0; x < 640; ++x) {
                const Rgb p = a.at(x + 0.5f, y + 0.5f), q = b.at(x + 0.5f, y + 0.5f);
                d.shown += lit(p) ? 1 : 0;
                d.differ += std::max({std::abs(p.r - q.r), std::abs(p.g - q.g), std::abs(p.b - q.b)}) > 8 ? 1 : 0;
            }
        return d;
    }

    static inline std::unique_ptr<vesk::test::TempDir> media_;
    vesk::Ref<IResource> resource_;
};

bool dark(const Rgb& c) { return c.brightest() < 8; }

// --- the scene ------------------------------------------------------------------------------

TEST_F(ObjectDrawTest, EveryTemplateDrawsWhereTheCameraProjectsIt)
{
    // Made first so that the crate, drawn after it, shows the emission was put back.
    auto* target = new Target;
    target->setPosition(vector4(-250, -20, 0, 1));
    // The body lies right of the position, so the gauge at the position is over black.
    target->setBox(vesk::Box(vector4(80, 20, 20, 1), vector4(40, -20, -20, 1)));

    auto* crate = new Crate;
    crate->setPosition(vector4(-250, 170, 0, 1));
    crate->setBox(vesk::Box(vector4(25, 25, 25, 0)));

    auto* ship = new Ship;
    ship->setPosition(vector4(0, 170, 0, 1));
    ship->setBox(vesk::Box(vector4(30, 30, 30, 0)));

    auto* debris = new BatchDrawer<Piece>;
    const float pieceX[] = {150, 200, 250, 300};
    for (float x : pieceX) {
        auto* p = new Piece;
        p->setPosition(vector4(x, 170, 0, 1));
        debris->add(p);
    }

    vesk::Ref<vesk::Texture> spriteTexture = twoTone(red, green);
    auto* sprites = new SpriteDrawer<Glint>;
    sprites->setTexture(spriteTexture.get());
    auto* upright = new Glint;
    upright->setPosition(vector4(-60, -180, 0, 1));
    upright->setScale(vector4(60, 60, 60, 0));
    auto* upsideDown = new Glint;
    upsideDown->setPosition(vector4(60, -180, 0, 1));
    upsideDown->setScale(vector4(60, 60, 60, 0));
    upsideDown->setRotate(vector4(0, 0, 180, 0));
    sprites->add(upright);
    sprites->add(upsideDown);

    vesk::Ref<vesk::Texture> trailTexture = twoTone(blue, blue);
    auto* across = new Trail;
    auto* upward = new Trail;
    for (Trail* t : {across, upward}) {
        t->setTrailLength(8);
        t->setTrailWidth(16);
        t->setTrailTexture(trailTexture.get());
    }
    for (int i = 0; i < 8; ++i) {
        across->setPosition(vector4(-80.0f + 50.0f * static_cast<float>(i), -40, 0, 1));
        upward->setPosition(vector4(-300, -110.0f + 30.0f * static_cast<float>(i), 0, 1));
    }

    // Tilted, so that facing the camera is more than facing +z.
    camera().setPosition(vector4(0, -250, 450, 1));
    camera().setTarget(vector4(0, 0, 0, 1));
    game_->update();
    target->takeDamage(3);
    ASSERT_TRUE(target->isFlashing());

    drawGame();
    const Frame frame;
    EXPECT_TRUE(frame.save("ObjectDrawScene.png"));

    // The flashing body is red on top of its lighting; the crate drawn after it is not.
    const Rgb body = pixelOf(frame, vector4(-250 + 60, -20, 20, 1));
    const Rgb plain = pixelOf(frame, vector4(-250, 170, 25, 1));
    EXPECT_GT(body.r, body.g + 60) << body;
    EXPECT_TRUE(lit(plain)) << plain;
    EXPECT_LT(std::abs(plain.r - plain.g), 10) << plain;
    GLfloat emission[4];
    glGetMaterialfv(GL_FRONT, GL_EMISSION, emission);
    EXPECT_EQ(std::vector<float>(emission, emission + 4), (std::vector<float>{0, 0, 0, 1}));

    // The gauge: life 100 → 20 long, 5 high, its corner at the position, white at half alpha.
    const vector4 g = screenOf(target->getPosition());
    const Rgb bar = frame.at(g.x + 10, g.y + 2.5f);
    EXPECT_NEAR(bar.r, 128, 8) << bar;
    EXPECT_NEAR(bar.g, 128, 8) << bar;
    EXPECT_NEAR(bar.b, 128, 8) << bar;
    for (const auto& off : {std::pair<float, float>{10, -3}, {10, 8}, {-3, 2.5f}, {23, 2.5f}})
        EXPECT_TRUE(dark(frame.at(g.x + off.first, g.y + off.second))) << off.first << ", " << off.second;

    // The spinning cube has the ship's box: inside its front face lit, beyond its sides black.
    for (float side : {-1.0f, 1.0f}) {
        EXPECT_TRUE(lit(pixelOf(frame, vector4(side * 24, 170, 30, 1)))) << side;
        EXPECT_TRUE(dark(pixelOf(frame, vector4(side * 42, 170, 0, 1)))) << side;
    }

    // Debris cubes are the model's size, 14 along an edge.
    for (float x : pieceX) {
        EXPECT_TRUE(lit(pixelOf(frame, vector4(x, 170, 7, 1)))) << x;
        EXPECT_TRUE(lit(pixelOf(frame, vector4(x + 5, 170, 7, 1)))) << x;
        EXPECT_TRUE(dark(pixelOf(frame, vector4(x + 12, 170, 0, 1)))) << x;
    }

    // Sprites face the camera, picture upright unless turned; 60 across.
    const vesk::matrix44 billboard = game_->getBillboard();
    const vector4 up = vesk::transformDirection(billboard, vector4(0, 1, 0, 0));
    const vector4 right = vesk::transformDirection(billboard, vector4(1, 0, 0, 0));
    struct Expect {
        Glint* sprite;
        Pixel top, bottom;
    };
    for (const Expect& e : {Expect{upright, red, green}, Expect{upsideDown, green, red}}) {
        const vector4 p = e.sprite->getPosition();
        const Rgb top = pixelOf(frame, p + up * 15);
        const Rgb bottom = pixelOf(frame, p + up * -15);
        EXPECT_NEAR(top.r, e.top.r, 12) << top;
        EXPECT_NEAR(top.g, e.top.g, 12) << top;
        EXPECT_NEAR(bottom.r, e.bottom.r, 12) << bottom;
        EXPECT_NEAR(bottom.g, e.bottom.g, 12) << bottom;
        EXPECT_TRUE(lit(pixelOf(frame, p + right * 25))) << "inside the square";
        EXPECT_TRUE(dark(pixelOf(frame, p + up * 36)));
        EXPECT_TRUE(dark(pixelOf(frame, p + right * 36)));
    }

    // Both trails show their width whichever way they run: blue on the line and a few pixels to
    // either side of it across the screen, black well beyond the projected half width.
    for (Trail* t : {across, upward}) {
        const std::vector<vector4> points = t->getTrail();
        const vector4 a = screenOf(points[3]);
        const vector4 b = screenOf(points[4]);
        const vector4 mid = (a + b) * 0.5f;
        const vector4 normal = vesk::normalise(vector4(-(b.y - a.y), b.x - a.x, 0, 0));
        for (float d : {0.0f, 3.0f, -3.0f}) {
            const Rgb c = frame.at(mid.x + normal.x * d, mid.y + normal.y * d);
            EXPECT_GT(c.b, 200) << c << " at " << d;
            EXPECT_LT(std::max(c.r, c.g), 30) << c << " at " << d;
        }
        for (float d : {12.0f, -12.0f})
            EXPECT_TRUE(dark(frame.at(mid.x + normal.x * d, mid.y + normal.y * d))) << d;
    }

    // The debris batch is one call for its four cubes.
    resetObjectDrawCalls();
    debris->draw();
    EXPECT_EQ(getObjectDrawCalls(), 1);
}

// Boxes turned every way, one across the view's edge and one outside it: drawn as one batch of
// the quads that can show, placed on the CPU, they look as when GL places and culls each box.
TEST_F(ObjectDrawTest, PlacedQuadsOfTheFacesThatShowLookLikeEachBoxDrawnOnItsOwn)
{
    auto* batch = new PlacedBatch;
    const vector4 places[] = {{-200, 120, 0, 1}, {0, 120, -60, 1}, {200, 120, 40, 1}, {-200, -120, 0, 1},
                              {0, -120, 0, 1},  {200, -120, 0, 1}, {420, 0, 0, 1},   {900, 0, 0, 1}};
    for (std::size_t i = 0; i < std::size(places); ++i) {
        auto* box = new Turned;
        box->setPosition(places[i]);
        box->setRotate(vector4(23.0f * static_cast<float>(i), 41.0f * static_cast<float>(i), 17.0f, 0));
        box->setBox(vesk::Box(vector4(45, 25, 30, 0)));
        batch->boxes.push_back(box);
    }
    camera().setPosition(vector4(0, -250, 450, 1));
    camera().setTarget(vector4(0, 0, 0, 1));
    game_->update();

    Turned::batched = false;
    drawGame();
    const Frame each;
    Turned::batched = true;
    drawGame();
    const Frame batched;
    Turned::batched = false;
    EXPECT_EQ(getObjectDrawCalls(), 1);

    // One to three faces of each box, the one across the edge too; none of the one outside.
    EXPECT_EQ(batch->allQuads, 6 * std::size(places));
    ASSERT_EQ(batch->seenQuads.size(), std::size(places));
    for (std::size_t i = 0; i + 1 < std::size(places); ++i) {
        EXPECT_GE(batch->seenQuads[i], 1u) << "box " << i;
        EXPECT_LE(batch->seenQuads[i], 3u) << "box " << i;
    }
    EXPECT_EQ(batch->seenQuads.back(), 0u);
    // Edges may round to the other side of a pixel's centre.
    const Difference d = compare(each, batched);
    EXPECT_GT(d.shown, 20000);
    EXPECT_LT(d.differ, 100) << "of " << d.shown << " lit pixels";
}

// Tilted, uneven quads of a colour each, drawn as indexed triangles, cover what GL_QUADS cover in
// the same colours. (Inside a quad whose corners differ in colour the two may shade apart: GL
// leaves the split of a quad open.)
TEST_F(ObjectDrawTest, QuadArraysCoverWhatGLQuadsCover)
{
    std::vector<float> vertices; // colour, position
    for (int i = 0; i < 12; ++i) {
        const float cx = -0.75f + 0.5f * static_cast<float>(i % 4), cy = -0.6f + 0.6f * static_cast<float>(i / 4);
        const float a = 0.3f * static_cast<float>(i), r = 0.2f;
        const float colour[4] = {(i % 3) / 2.0f, (i % 4) / 3.0f, 1.0f - (i % 5) / 4.0f, 1};
        for (int k = 0; k < 4; ++k) {
            // Convex, but each corner at its own distance, so that the two splits differ.
            const float t = a + 1.5708f * static_cast<float>(k), d = r * (1.0f - 0.15f * static_cast<float>(k));
            vertices.insert(vertices.end(), {colour[0], colour[1], colour[2], colour[3], cx + d * std::cos(t),
                                             cy + d * std::sin(t), 0});
        }
    }
    const int count = static_cast<int>(vertices.size() / 7);
    auto draw = [&](bool triangles) {
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        glPushClientAttrib(GL_CLIENT_VERTEX_ARRAY_BIT);
        glEnableClientState(GL_COLOR_ARRAY);
        glEnableClientState(GL_VERTEX_ARRAY);
        glColorPointer(4, GL_FLOAT, 7 * sizeof(float), vertices.data());
        glVertexPointer(3, GL_FLOAT, 7 * sizeof(float), vertices.data() + 4);
        if (triangles)
            drawQuadArrays(count);
        else
            glDrawArrays(GL_QUADS, 0, count);
        glPopClientAttrib();
    };
    draw(false);
    const Frame quads;
    draw(true);
    const Frame triangles;
    const Difference d = compare(quads, triangles);
    EXPECT_GT(d.shown, 30000);
    // Pixels on the diagonal may fall to the other triangle's side.
    EXPECT_LT(d.differ, 50) << "of " << d.shown << " lit pixels";
}

TEST_F(ObjectDrawTest, TwoThousandDebrisCubesAreOneDrawCall)
{
    auto* debris = new BatchDrawer<Piece>;
    for (int i = 0; i < 2000; ++i) {
        auto* p = new Piece;
        p->setPosition(vector4(static_cast<float>(i % 50) * 15 - 370, static_cast<float>(i / 50) * 15 - 290, -200, 1));
        debris->add(p);
    }
    game_->update();
    drawGame();
    // The ship stand-in draws nothing; the drawer is the pass's only drawing.
    EXPECT_EQ(getObjectDrawCalls(), 1);
    const Frame frame;
    // The first and the last piece are both there.
    EXPECT_TRUE(lit(pixelOf(frame, vector4(-370, -290, -193, 1))));
    EXPECT_TRUE(lit(pixelOf(frame, vector4(49 * 15 - 370, 39 * 15 - 290, -193, 1))));
}

// Colours and texture rectangles per sprite: the lower half of the picture at half strength.
TEST_F(ObjectDrawTest, SpriteLooksChooseColourAndTextureRectangle)
{
    vesk::Ref<vesk::Texture> texture = twoTone(red, green);
    camera().apply();
    SpriteLook look;
    look.colour[3] = 128;
    look.textureRect[1] = 0.5f;
    const std::vector<SpriteLook> looks{look};
    vesk::matrix44 m = vesk::translationMatrix(0, 0, 0);
    m.scale(100, 100, 100);
    drawSpriteBatch(std::vector<float>(m.data(), m.data() + 16), 1, texture.get(), &looks);
    const Frame frame;
    for (float y : {-30.0f, 30.0f}) {
        const Rgb c = pixelOf(frame, vector4(0, y, 0, 1));
        EXPECT_LT(c.r, 8) << c;
        EXPECT_NEAR(c.g, 128, 6) << c;
    }
}

// --- the state left behind ------------------------------------------------------------------

struct GLState {
    float colour[4];
    float emission[4];
    GLboolean lighting, depthTest, blend, texturing, depthWrites, normalize, cullFace;
    GLint texture, blendSource, blendDestination, matrixMode, arrayBuffer;
    float modelview[16], projection[16];

    static GLState read()
    {
        GLState s;
        glGetFloatv(GL_CURRENT_COLOR, s.colour);
        glGetMaterialfv(GL_FRONT, GL_EMISSION, s.emission);
        s.lighting = glIsEnabled(GL_LIGHTING);
        s.depthTest = glIsEnabled(GL_DEPTH_TEST);
        s.blend = glIsEnabled(GL_BLEND);
        s.texturing = glIsEnabled(GL_TEXTURE_2D);
        s.normalize = glIsEnabled(GL_NORMALIZE);
        s.cullFace = glIsEnabled(GL_CULL_FACE);
        glGetBooleanv(GL_DEPTH_WRITEMASK, &s.depthWrites);
        glGetIntegerv(GL_TEXTURE_BINDING_2D, &s.texture);
        glGetIntegerv(GL_BLEND_SRC, &s.blendSource);
        glGetIntegerv(GL_BLEND_DST, &s.blendDestination);
        glGetIntegerv(GL_MATRIX_MODE, &s.matrixMode);
        glGetIntegerv(GL_ARRAY_BUFFER_BINDING, &s.arrayBuffer);
        glGetFloatv(GL_MODELVIEW_MATRIX, s.modelview);
        glGetFloatv(GL_PROJECTION_MATRIX, s.projection);
        return s;
    }
};

void expectSame(const GLState& a, const GLState& b, bool colourToWhite)
{
    const std::vector<float> white{1, 1, 1, 1};
    EXPECT_EQ(std::vector<float>(b.colour, b.colour + 4),
              colourToWhite ? white : std::vector<float>(a.colour, a.colour + 4));
    EXPECT_EQ(std::vector<float>(b.emission, b.emission + 4), std::vector<float>(a.emission, a.emission + 4));
    EXPECT_EQ(b.lighting, a.lighting);
    EXPECT_EQ(b.depthTest, a.depthTest);
    EXPECT_EQ(b.blend, a.blend);
    EXPECT_EQ(b.texturing, a.texturing);
    EXPECT_EQ(b.depthWrites, a.depthWrites);
    EXPECT_EQ(b.normalize, a.normalize);
    EXPECT_EQ(b.cullFace, a.cullFace);
    EXPECT_EQ(b.texture, a.texture);
    EXPECT_EQ(b.blendSource, a.blendSource);
    EXPECT_EQ(b.blendDestination, a.blendDestination);
    EXPECT_EQ(b.matrixMode, a.matrixMode);
    EXPECT_EQ(b.arrayBuffer, a.arrayBuffer);
    EXPECT_EQ(std::vector<float>(b.modelview, b.modelview + 16), std::vector<float>(a.modelview, a.modelview + 16));
    EXPECT_EQ(std::vector<float>(b.projection, b.projection + 16), std::vector<float>(a.projection, a.projection + 16));
}

struct DrawCase {
    const char* name;
    std::function<void(vesk::ITexture*)> draw;
    // Sprite batches end in opaque white.
    bool colourToWhite;
};

const vesk::matrix44 somewhere = vesk::translationMatrix(10, 20, 0);
const std::vector<float> twoMatrices = [] {
    std::vector<float> m(somewhere.data(), somewhere.data() + 16);
    m.insert(m.end(), somewhere.data(), somewhere.data() + 16);
    return m;
}();

const DrawCase drawCases[] = {
    {"quads", [](vesk::ITexture*) {
         BoxMesh mesh;
         buildBoxMesh(vesk::Box(vector4(10, 10, 10, 0)), mesh);
         drawQuads(somewhere, mesh.data(), boxVertexCount);
     }, false},
    {"cubeModel", [](vesk::ITexture*) { drawCubeModel(somewhere); }, false},
    {"cubeBatch", [](vesk::ITexture*) { drawCubeBatch(twoMatrices, 2); }, false},
    {"lifeGauge", [](vesk::ITexture*) { drawLifeGauge(vector4(0, 0, 0, 1), 20); }, false},
    {"spriteBatch", [](vesk::ITexture* t) { drawSpriteBatch(twoMatrices, 2, t); }, true},
    {"ribbon", [](vesk::ITexture* t) {
         drawRibbon({vector4(0, 0, 0, 1), vector4(50, 0, 0, 1), vector4(50, 50, 0, 1)}, 10, t);
     }, false},
};

class DrawStateTest : public ObjectDrawTest, public ::testing::WithParamInterface<DrawCase> {};

TEST_P(DrawStateTest, LeavesTheStateAsItFoundIt)
{
    vesk::Ref<vesk::Texture> texture = twoTone(red, green);
    vesk::Ref<vesk::Texture> other = twoTone(blue, blue);
    camera().apply();
    // A state unlike the one the draw operations set.
    glEnable(GL_LIGHTING);
    glEnable(GL_DEPTH_TEST);
    glDisable(GL_BLEND);
    glBlendFunc(GL_ONE, GL_ZERO);
    glDisable(GL_TEXTURE_2D);
    glBindTexture(GL_TEXTURE_2D, other->getName());
    glEnable(GL_CULL_FACE);
    glColor4f(0.25f, 0.5f, 0.75f, 1.0f);
    const float emission[4] = {0.1f, 0.2f, 0.3f, 1.0f};
    glMaterialfv(GL_FRONT, GL_EMISSION, emission);

    const GLState before = GLState::read();
    GetParam().draw(texture.get());
    expectSame(before, GLState::read(), GetParam().colourToWhite);
    EXPECT_EQ(getObjectDrawCalls(), 1);

    glDisable(GL_LIGHTING);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glBindTexture(GL_TEXTURE_2D, 0);
}

INSTANTIATE_TEST_SUITE_P(Each, DrawStateTest, ::testing::ValuesIn(drawCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(ObjectDrawTest, EmissionIsTheFrontFacesOnly)
{
    const float back[4] = {0.0f, 0.5f, 0.0f, 1.0f};
    glMaterialfv(GL_BACK, GL_EMISSION, back);
    const float flash[4] = {1.0f, 0.0f, 0.0f, 1.0f};
    setEmission(flash);
    GLfloat front[4], stillBack[4];
    glGetMaterialfv(GL_FRONT, GL_EMISSION, front);
    glGetMaterialfv(GL_BACK, GL_EMISSION, stillBack);
    EXPECT_EQ(std::vector<float>(front, front + 4), std::vector<float>(flash, flash + 4));
    EXPECT_EQ(std::vector<float>(stillBack, stillBack + 4), std::vector<float>(back, back + 4));
    const float none[4] = {0.0f, 0.0f, 0.0f, 1.0f};
    glMaterialfv(GL_FRONT_AND_BACK, GL_EMISSION, none);
}

// The headless runner draws its games too: without graphics no operation touches GL.
TEST_F(ObjectDrawTest, WithoutGraphicsNothingIsDrawn)
{
    vesk::Ref<vesk::Texture> texture = twoTone(red, green);
    camera().apply();
    Services::setGraphics(false);
    const GLState before = GLState::read();
    for (const DrawCase& c : drawCases)
        c.draw(texture.get());
    const float flash[4] = {1.0f, 0.0f, 0.0f, 1.0f};
    setEmission(flash);
    Services::setGraphics(true);
    EXPECT_EQ(getObjectDrawCalls(), 0);
    expectSame(before, GLState::read(), false);
    const Frame frame;
    for (float x = 0; x < 640; x += 20)
        for (float y = 0; y < 480; y += 20)
            ASSERT_TRUE(dark(frame.at(x, y))) << x << ", " << y;
}

} // namespace
} // namespace trenzel
