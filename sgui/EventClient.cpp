/*
 * Forwards subscriptions and posts to the dispatcher of the current application; without an
 * application, subscribing and unsubscribing do nothing.
 */
#include "sgui/EventClient.h"

#include "sgui/App.h"
#include "sgui/Dispatcher.h"
#include "sgui/Event.h"

namespace sgui {

EventClient::~EventClient()
{
    if (App* app = App::instance())
        app->getDispatcher()->unsubscribe(this);
}

void EventClient::subscribe(int type)
{
    if (App* app = App::instance())
        app->getDispatcher()->subscribe(type, this);
}

void EventClient::post(Event* event)
{
    if (App* app = App::instance())
        app->getDispatcher()->post(event);
    else
        event->release();
}

// The default takes no event; receivers override it.
bool EventClient::handleEvent(Event*)
{
    return false;
}

} // namespace sgui
