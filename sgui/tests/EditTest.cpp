/*
 * Checks a one-line text box through key and mouse events: typing, deleting, moving the cursor,
 * and when it has the focus. A press on the box gives it the focus and places the cursor, and keys
 * have an effect only after that, so key tests go through focusAt() first. Two tables hold the
 * cases, one for keys and one for cursor placement; the rest covers losing the focus, read-only
 * and hidden boxes, and the cursor's range. Helpers return how many clients took the event.
 */
#include "Widgets.h"

#include "sgui/Edit.h"

using namespace sgui;
using namespace sguitest;

namespace {

// No font in these tests: text is measured at the default size 12, so a 7-bit character is
// 6 units wide and any other 12.
class EditTest : public WidgetTest {
protected:
    // On screen (100, 100) to (300, 120).
    Edit* edit = new Edit(&root, Point(100, 100), Point(200, 20), L"abcd", 5);
    // Local x is 10, between the ends of the first two characters at 6 and 12, so a press here
    // puts the cursor at 1.
    const Point inside{110, 110};

    // The press is needed for the focus but also places the cursor, so setCursor() has to follow
    // it. Clearing comes last, leaving just what the key under test posts.
    void focusAt(int cursor)
    {
        press(inside);
        edit->setCursor(cursor);
        root.events.clear();
    }
};

struct KeyCase {
    const char* name;
    int cursor;
    int key;
    std::uint16_t unicode;
    bool taken;
    const wchar_t* text;
    int cursorAfter;
    int posted; // 0, EVENT_EDIT_CHANGE or EVENT_EDIT_RETURN
};

class EditKeys : public EditTest, public ::testing::WithParamInterface<KeyCase> {};

TEST_P(EditKeys, KeyPressesOfAFocusedEditBox)
{
    const KeyCase& c = GetParam();
    focusAt(c.cursor);
    EXPECT_EQ(c.taken ? 1 : 0, key(c.key, c.unicode));
    EXPECT_EQ(std::wstring(c.text), edit->getText());
    EXPECT_EQ(c.cursorAfter, edit->getCursor());
    // Cursor moves and refused keys post nothing at all, so the whole record must be empty, not
    // merely free of edit events.
    if (c.posted == 0) {
        EXPECT_TRUE(root.events.empty());
    } else {
        ASSERT_EQ(1u, root.events.size());
        EXPECT_EQ(c.posted, root.events[0].type);
        EXPECT_EQ(edit, root.events[0].source);
        EXPECT_EQ(&root, root.events[0].destination);
        EXPECT_EQ(std::wstring(c.text), root.events[0].text);
    }
}

// Backspace at 2 and delete at 1 both remove the "b", but backspace steps the cursor back to 1
// while delete leaves it there. 0x7E is the last character accepted; 0x7F as a character is
// refused and deletes only when the key is 127. A key with nothing to do, such as left at the
// start, is not taken.
INSTANTIATE_TEST_SUITE_P(Cases, EditKeys, ::testing::Values(
    KeyCase{"typeInTheMiddle", 2, 'x', 'x', true, L"abxcd", 3, EVENT_EDIT_CHANGE},
    KeyCase{"typeAtTheEnd", 4, '1', '!', true, L"abcd!", 5, EVENT_EDIT_CHANGE},
    KeyCase{"typeTilde", 0, 0, 0x7E, true, L"~abcd", 1, EVENT_EDIT_CHANGE},
    KeyCase{"nonAsciiIgnored", 2, 0, 0x3042, false, L"abcd", 2, 0},
    KeyCase{"deleteCharacterIgnored", 2, 0, 0x7F, false, L"abcd", 2, 0},
    KeyCase{"tabIgnored", 2, 9, 9, false, L"abcd", 2, 0},
    KeyCase{"backspace", 2, 8, 8, true, L"acd", 1, EVENT_EDIT_CHANGE},
    KeyCase{"backspaceAtTheStart", 0, 8, 8, false, L"abcd", 0, 0},
    KeyCase{"delete", 1, 127, 127, true, L"acd", 1, EVENT_EDIT_CHANGE},
    KeyCase{"deleteAtTheEnd", 4, 127, 127, false, L"abcd", 4, 0},
    KeyCase{"returnKeepsTheText", 1, 13, 13, true, L"abcd", 1, EVENT_EDIT_RETURN},
    KeyCase{"left", 2, 276, 0, true, L"abcd", 1, 0},
    KeyCase{"leftAtTheStart", 0, 276, 0, false, L"abcd", 0, 0},
    KeyCase{"right", 2, 275, 0, true, L"abcd", 3, 0},
    KeyCase{"rightAtTheEnd", 4, 275, 0, false, L"abcd", 4, 0}),
    [](const ::testing::TestParamInfo<KeyCase>& info) { return std::string(info.param.name); });

struct CursorCase {
    const char* name;
    const wchar_t* text;
    float x; // local
    int cursor;
};

class EditCursor : public EditTest, public ::testing::WithParamInterface<CursorCase> {};

TEST_P(EditCursor, APressPutsTheCursorWhereTheWidthReachesThePointer)
{
    edit->setText(GetParam().text);
    EXPECT_EQ(1, press(Point(100 + GetParam().x, 110)));
    EXPECT_TRUE(edit->isFocused());
    EXPECT_EQ(GetParam().cursor, edit->getCursor());
}

// The cursor is the number of characters that end left of the pointer. In "abcd" the ends are 6,
// 12, 18 and 24: x 6 gives 0, 6.5 gives 1, and 24 gives 3. The wide character in "wideCharacter"
// ends at 6 + 12 = 18, so x 17 still gives 1.
INSTANTIATE_TEST_SUITE_P(Cases, EditCursor, ::testing::Values(
    CursorCase{"leftEdge", L"abcd", 0, 0},
    CursorCase{"endOfFirstCharacter", L"abcd", 6, 0},
    CursorCase{"justPastIt", L"abcd", 6.5f, 1},
    CursorCase{"lastCharacter", L"abcd", 24, 3},
    CursorCase{"pastTheText", L"abcd", 150, 4},
    CursorCase{"wideCharacter", L"a\u3042b", 17, 1},
    CursorCase{"emptyText", L"", 50, 0}),
    [](const ::testing::TestParamInfo<CursorCase>& info) { return std::string(info.param.name); });

TEST_F(EditTest, PressesElsewhereTakeTheFocusAway)
{
    EXPECT_EQ(1, press(inside));
    ASSERT_TRUE(edit->isFocused());
    EXPECT_EQ(0, press(Point(400, 400)));
    EXPECT_FALSE(edit->isFocused());

    press(inside);
    // Another button on the box itself counts as a press elsewhere: not taken, and the focus goes.
    EXPECT_EQ(0, press(inside, MOUSE_RIGHT));
    EXPECT_FALSE(edit->isFocused());

    // A press that another control took, even on the edit box.
    press(inside);
    std::vector<Call> log;
    RecordingWindow front(log, "front", true, &root, Point(), Point());
    front.subscribe(EVENT_MOUSE_DOWN);
    // The count of 1 belongs to front, which was asked first; the box still sees the press and
    // gives up the focus.
    EXPECT_EQ(1, press(inside));
    EXPECT_FALSE(edit->isFocused());
}

TEST_F(EditTest, OnlyAFocusedWritableEditBoxTakesKeys)
{
    EXPECT_EQ(0, key('x', 'x'));
    EXPECT_EQ(0, key('x', 'x', EVENT_KEY_UP));
    EXPECT_EQ(L"abcd", edit->getText());

    press(inside); // the cursor goes after the "a"
    EXPECT_EQ(1, key('x', 'x', EVENT_KEY_UP)); // a release is taken and does nothing
    // Keys reach it whatever their destination.
    EXPECT_EQ(1, send(new KeyboardEvent(EVENT_KEY_DOWN, 'y', 'y', &root)));
    // Inserted at cursor 1, behind the "a".
    EXPECT_EQ(L"aybcd", edit->getText());

    // The box keeps its focus here, so it is the read-only state that makes it refuse both press
    // and release.
    edit->setReadOnly(true);
    EXPECT_EQ(0, key('z', 'z'));
    EXPECT_EQ(0, key('z', 'z', EVENT_KEY_UP));
    EXPECT_EQ(L"aybcd", edit->getText());

    edit->setReadOnly(false);
    edit->setVisible(false);
    EXPECT_EQ(0, key('z', 'z'));
}

TEST_F(EditTest, TheCursorStaysWithinTheText)
{
    edit->setCursor(10);
    EXPECT_EQ(4, edit->getCursor());
    edit->setCursor(-3);
    EXPECT_EQ(0, edit->getCursor());
    edit->setCursor(3);
    // Shorter text pulls the cursor from 3 back to its end at 2; the longer text set next leaves
    // it there.
    edit->setText(L"ab");
    EXPECT_EQ(2, edit->getCursor());
    edit->setText(L"abcdef");
    EXPECT_EQ(2, edit->getCursor());
}

} // namespace
