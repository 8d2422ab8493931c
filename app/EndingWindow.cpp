/*
 * Darkens the game screen and then types out three lines before asking for the game's end.
 * update() drives it all: the alpha must pass 1 before counter_ moves, and counter_ then decides
 * how much of each line draw() shows.
 */
#include "app/EndingWindow.h"

#include "input/CurrentInput.h"
#include "input/IInputClient.h"
#include "input/InputMessage.h"
#include "sgui/Drawing.h"
#include "sgui/TextLayout.h"

namespace trenzel {

namespace {

constexpr float endingDrawOrder = 1.5f;
const sgui::Point lineOrigins[3] = {{20, 20}, {20, 40}, {20, 80}};

} // namespace

constexpr std::array<int, 3> EndingWindow::lineStarts;

EndingWindow::EndingWindow(sgui::Window* gameScreen)
    : Window(gameScreen, sgui::Point(0, 0), gameScreen ? gameScreen->getSize() : sgui::Point(640, 480)),
      texts_{L"an unhandled exception occurred.", L"the program will be terminated.", L"the end."}
{
    drawOrder_ = endingDrawOrder;
    backgroundColor_ = sgui::Color(0, 0, 0, 0);
}

std::wstring EndingWindow::getShownText(int i) const
{
    const std::size_t k = static_cast<std::size_t>(i);
    // at() throws std::out_of_range for a bad index; a negative one becomes a huge size_t.
    return texts_.at(k).substr(0, shown_.at(k));
}

void EndingWindow::update()
{
    Window::update();
    backgroundColor_.a += 1.0f / fadeLength;
    if (backgroundColor_.a <= 1)
        return;
    ++counter_;
    // A line gains one character per update. The first has 32, so it grows from counter 31 and is
    // complete at 62.
    for (std::size_t i = 0; i < texts_.size(); ++i)
        if (counter_ > lineStarts[i] && shown_[i] < texts_[i].size())
            ++shown_[i];
    // Tested for equality because counter_ keeps rising: later updates do not send the message
    // again.
    if (counter_ == endUpdate)
        if (std::shared_ptr<IInputClient> client = getInputClient())
            client->sendMessage(InputMessage::makeEnd(0));
}

void EndingWindow::draw()
{
    sgui::setColor(backgroundColor_);
    sgui::fillRect(sgui::Rect(getWidth() + 1, -1, -1, getHeight() + 1));
    sgui::setColor(sgui::Color(1, 1, 1, 1));
    for (int i = 0; i < 3; ++i) {
        const sgui::Point at = lineOrigins[i];
        drawText(getShownText(i), sgui::Rect(at.x + 600, at.x, at.y, at.y + 20),
                 sgui::ALIGN_LEFT | sgui::ALIGN_TOP);
    }
}

} // namespace trenzel
