/*
 * Tests the application object: its single instance, the path from SDL events to windows, focus
 * and hover, and font loading. Recording windows write the events they receive into the log, and
 * the tests compare its order and contents. Focus and hover changes are only posted, so that test
 * calls dispatch() before looking at the log.
 */
#include "Headless.h"

#include "sgui/Error.h"
#include "sgui/Font.h"
#include "sgui/FontLocator.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <fontconfig/fontconfig.h>

using namespace sgui;
using namespace sguitest;

namespace {

// GoogleTest builds a new fixture for each test, so no state carries over. Windows local to a test
// body are destroyed before app, which they need while being constructed.
class AppTest : public ::testing::Test {
protected:
    HeadlessApp app;
    std::vector<Call> log;
};

TEST_F(AppTest, OnlyOneApplicationAtATime)
{
    EXPECT_EQ(&app, App::instance());
    EXPECT_THROW(HeadlessApp second, Error);
    // The failed constructor must leave the first application registered.
    EXPECT_EQ(&app, App::instance());
}

TEST_F(AppTest, PushedSDLEventsAreTranslatedAndDispatchedThenTheTreeUpdates)
{
    RecordingWindow keys(log, "keys", true, nullptr);
    keys.subscribe(EVENT_KEY_DOWN);
    // Value initialisation zeroes the fields the test does not set.
    SDL_Event e{};
    e.type = SDL_KEYDOWN;
    e.key.keysym.sym = SDLK_RETURN;
    ASSERT_EQ(0, SDL_PushEvent(&e));
    app.processEvents();
    ASSERT_EQ(std::vector<std::string>{"keys"}, names(log));
    EXPECT_FALSE(app.isQuitting());
}

TEST_F(AppTest, SDLQuitSetsTheQuitFlagAndLeavesLaterEventsQueued)
{
    RecordingWindow watcher(log, "watcher", false, nullptr);
    watcher.subscribe(EVENT_QUIT);
    // Without this subscription the single log entry below would not show that the key event
    // stayed in the queue.
    watcher.subscribe(EVENT_KEY_DOWN);
    SDL_Event quit{};
    quit.type = SDL_QUIT;
    SDL_Event key{};
    key.type = SDL_KEYDOWN;
    SDL_PushEvent(&quit);
    SDL_PushEvent(&key);
    app.processEvents();
    EXPECT_TRUE(app.isQuitting());
    ASSERT_EQ(1u, log.size());
    EXPECT_EQ(EVENT_QUIT, log[0].type);
}

TEST_F(AppTest, FocusAndHoverChangesPostLeaveThenEnter)
{
    RecordingWindow watcher(log, "watcher", false, nullptr);
    // Only these four types are subscribed, so the EVENT_CREATE of a and b stays out of the log.
    for (int type : {EVENT_FOCUS, EVENT_BLUR, EVENT_MOUSE_ENTER, EVENT_MOUSE_LEAVE})
        watcher.subscribe(type);
    std::vector<Window*> destinations;
    watcher.action = [&](Event* e) { destinations.push_back(e->getDestination()); };
    Window a(nullptr);
    Window b(nullptr);
    app.setFocus(&a);
    app.setFocus(&a); // no change, no events
    app.setFocus(&b);
    app.setHover(&a);
    app.dispatch();
    // Moving the focus from a to b gives a blur for a and then a focus for b. No window had the
    // hover before, so there is an enter without a leave. The destinations checked below follow
    // the same order: a, a, b, a.
    EXPECT_EQ((std::vector<int>{EVENT_FOCUS, EVENT_BLUR, EVENT_FOCUS, EVENT_MOUSE_ENTER}),
              [&] {
                  std::vector<int> t;
                  for (const Call& c : log)
                      t.push_back(c.type);
                  return t;
              }());
    EXPECT_EQ((std::vector<Window*>{&a, &a, &b, &a}), destinations);
}

TEST_F(AppTest, DeletedFocusWindowStopsBeingTheFocus)
{
    auto* w = new Window(nullptr);
    app.setFocus(w);
    app.setHover(w);
    // The window's destructor calls forgetWindow(), which has to clear both pointers without
    // waiting for a dispatch.
    w->release();
    EXPECT_EQ(nullptr, app.getFocus());
    EXPECT_EQ(nullptr, app.getHover());
}

TEST_F(AppTest, DefaultFontPathIsAFaceWithJapaneseGlyphs)
{
    const std::string path = findDefaultFontPath();
    ASSERT_FALSE(path.empty());
    EXPECT_EQ(path, app.getDefaultFontPath());
    int faces = 0;
    FcBlanks* blanks = nullptr;
    // Fontconfig reads the file directly, so the glyph check does not depend on the Font class.
    FcPattern* pattern =
        FcFreeTypeQuery(reinterpret_cast<const FcChar8*>(path.c_str()), 0, blanks, &faces);
    ASSERT_NE(nullptr, pattern);
    FcCharSet* chars = nullptr;
    // The character set still belongs to the pattern: it is not destroyed separately and must not
    // be used after FcPatternDestroy().
    ASSERT_EQ(FcResultMatch, FcPatternGetCharSet(pattern, FC_CHARSET, 0, &chars));
    for (FcChar32 c : {0x3042u, 0x65e5u, 0x672cu, 0x41u}) // あ 日 本 A
        EXPECT_TRUE(FcCharSetHasChar(chars, c)) << std::hex << c;
    FcPatternDestroy(pattern);
}

TEST_F(AppTest, FontsLoadOncePerPathAndTheFirstBecomesTheDefault)
{
    EXPECT_EQ(nullptr, app.getDefaultFont());
    EXPECT_FALSE(app.loadFont("/nonexistent/font.ttf", 12));
    EXPECT_FALSE(app.loadFont("", 12));
    // A failed load must not leave anything behind as the default.
    EXPECT_EQ(nullptr, app.getDefaultFont());

    const std::string path = app.getDefaultFontPath();
    ASSERT_TRUE(app.loadFont(path, 16));
    Font* font = app.getDefaultFont();
    ASSERT_NE(nullptr, font);
    EXPECT_EQ(16, font->getSize());
    EXPECT_TRUE(app.loadFont(path, 20)); // already loaded: unchanged
    EXPECT_EQ(font, app.findFont(path, 16));
    // The second load succeeded without creating a size 20 font, so only the lookup with 16 finds
    // one.
    EXPECT_EQ(nullptr, app.findFont(path, 20));
    app.unloadFont(path);
    // New windows copy the default font pointer, so unloading that font must clear it.
    EXPECT_EQ(nullptr, app.getDefaultFont());
}

TEST_F(AppTest, MissingDefaultFontIsReportedAndTextDrawsNothing)
{
    app.setDefaultFontPath("/nonexistent/meiryo.ttc");
    // The failure comes back as false plus a message on stderr, not as an exception, so the text
    // has to be captured.
    testing::internal::CaptureStderr();
    EXPECT_FALSE(app.loadDefaultFont());
    const std::string message = testing::internal::GetCapturedStderr();
    EXPECT_NE(std::string::npos, message.find("Font::Font()"));
    EXPECT_NE(std::string::npos, message.find("/nonexistent/meiryo.ttc"));
    // A window takes its font in the constructor, so this one, made after the failed load, has
    // none.
    Window w(nullptr, Point(), Point(100, 20));
    EXPECT_EQ(nullptr, w.getFont());
    w.drawText(L"text", w.getRect(), 0); // no font, no GL call
}

// A plain TEST, since Font is constructed here without an application.
TEST(FontTest, LoadFailureIsAnInitializeErrorNamingTheConstructor)
{
    try {
        Font font("/nonexistent/font.ttf", 12);
        // Reached only if the constructor does not throw. An exception of an unrelated type would
        // pass the handler and fail the test as well.
        FAIL();
    } catch (const InitializeError& e) {
        EXPECT_STREQ("Font::Font()", e.what());
    }
}

} // namespace
