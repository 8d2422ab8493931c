/*
 * Opens message and confirmation dialogs under the root window, clicks their buttons at screen
 * positions and checks which events each dialog posted and in what order. A watcher window notes
 * the address of every window it hears being destroyed, so a test can also tell that a click ended
 * the dialog. The dialogs are made with new and not deleted by the tests, which expect closing to
 * destroy them.
 */
#include "Widgets.h"

#include "sgui/Button.h"
#include "sgui/ConfirmDialog.h"
#include "sgui/Label.h"
#include "sgui/MessageDialog.h"

using namespace sgui;
using namespace sguitest;

namespace {

class MessageDialogTest : public WidgetTest {
protected:
    std::vector<const Window*> destroyed;
    std::vector<Call> log;
    // Must stay below destroyed and log: it is built on log and its action writes to destroyed, so
    // both have to be constructed before it and outlive it.
    RecordingWindow watcher{log, "watcher", false, nullptr};

    MessageDialogTest()
    {
        watcher.subscribe(EVENT_DESTROY);
        watcher.action = [this](Event* e) {
            destroyed.push_back(static_cast<DestructEvent*>(e)->getWindow());
        };
    }
    // Clicks take screen coordinates, while getPosition() is relative to the parent, so the centre
    // comes from the screen rectangle.
    Point centreOf(const Window* w) const
    {
        const Rect r = w->getScreenRect();
        return Point((r.left + r.right) / 2, (r.top + r.bottom) / 2);
    }
    // Compares addresses only and never reads through w, so it can be given a window that has
    // already been destroyed.
    bool gone(const Window* w) const
    {
        return std::find(destroyed.begin(), destroyed.end(), w) != destroyed.end();
    }
};

TEST_F(MessageDialogTest, OKClosesTheMessageAndTellsTheParent)
{
    auto* dialog = new MessageDialog(&root, Point(120, 90), Point(300, 200), L"error", L"message");
    settle();
    EXPECT_EQ(Point(245, 175), dialog->getOKButton()->getPosition());
    EXPECT_EQ(L"message", dialog->getMessageLabel()->getText());
    // Anything asked of the dialog has to come before this click; afterwards its pointer only
    // serves to match events and the destroyed list.
    click(centreOf(dialog->getOKButton()));
    const std::vector<Posted> closed = root.from(dialog);
    ASSERT_EQ(1u, closed.size());
    EXPECT_EQ(EVENT_DIALOG_CLOSED, closed[0].type);
    EXPECT_EQ(&root, closed[0].destination);
    EXPECT_TRUE(gone(dialog));
}

struct AnswerCase {
    const char* name;
    bool ok; // press OK, else Cancel
};

class ConfirmAnswer : public MessageDialogTest, public ::testing::WithParamInterface<AnswerCase> {};

TEST_P(ConfirmAnswer, TheAnswerComesOnceAndBeforeTheClosing)
{
    auto* dialog = new ConfirmDialog(&root, Point(200, 200), Point(240, 160), L"exit", L"sure?", 177);
    settle();
    Button* button = GetParam().ok ? dialog->getOKButton() : dialog->getCancelButton();
    click(centreOf(button));
    const std::vector<Posted> told = root.from(dialog);
    // An assertion, not an expectation: with fewer than two events the indexing below would run
    // past the end.
    ASSERT_EQ(2u, told.size());
    EXPECT_EQ(EVENT_DIALOG_ANSWER, told[0].type);
    EXPECT_EQ(GetParam().ok, told[0].result);
    EXPECT_EQ(&root, told[0].destination);
    EXPECT_EQ(EVENT_DIALOG_CLOSED, told[1].type);
    EXPECT_TRUE(gone(dialog));
}

INSTANTIATE_TEST_SUITE_P(Cases, ConfirmAnswer,
                         ::testing::Values(AnswerCase{"ok", true}, AnswerCase{"cancel", false}),
                         [](const ::testing::TestParamInfo<AnswerCase>& info) {
                             return std::string(info.param.name);
                         });

TEST_F(MessageDialogTest, ClosingAConfirmationByItsCloseButtonGivesNoAnswer)
{
    auto* dialog = new ConfirmDialog(&root, Point(200, 200), Point(240, 160), L"exit", L"sure?", 177);
    settle();
    ASSERT_NE(nullptr, dialog->getCloseButton());
    click(centreOf(dialog->getCloseButton()));
    // Comparing the whole list means that a stray answer, before or after the closing, fails the
    // test.
    EXPECT_EQ(std::vector<int>{EVENT_DIALOG_CLOSED}, root.types(dialog));
    EXPECT_TRUE(gone(dialog));
}

TEST_F(MessageDialogTest, AnotherDialogsClickIsNotAnAnswer)
{
    // The dialogs span x 0 to 240 and 300 to 540, so they do not overlap and the click lands on
    // the second alone.
    auto* first = new ConfirmDialog(&root, Point(0, 0), Point(240, 160), L"a", L"a", 1);
    auto* second = new ConfirmDialog(&root, Point(300, 0), Point(240, 160), L"b", L"b", 2);
    settle();
    click(centreOf(second->getOKButton()));
    EXPECT_TRUE(root.from(first).empty());
    EXPECT_EQ((std::vector<int>{EVENT_DIALOG_ANSWER, EVENT_DIALOG_CLOSED}), root.types(second));
}

} // namespace
