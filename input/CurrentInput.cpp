#include "input/CurrentInput.h"

#include <utility>

#include "input/IInputClient.h"
#include "input/IInputServer.h"

namespace trenzel {

namespace {
std::shared_ptr<IInputClient> currentClient;
std::shared_ptr<IInputServer> currentServer;
} // namespace

std::shared_ptr<IInputClient> getInputClient() { return currentClient; }

void setInputClient(std::shared_ptr<IInputClient> client)
{
    // The old client is destroyed once the new one is current, so that nothing its destruction
    // reaches finds it.
    std::shared_ptr<IInputClient> old = std::move(currentClient);
    currentClient = std::move(client);
}

std::shared_ptr<IInputServer> getInputServer() { return currentServer; }

void setInputServer(std::shared_ptr<IInputServer> server)
{
    std::shared_ptr<IInputServer> old = std::move(currentServer);
    currentServer = std::move(server);
}

void dropInputServerAndClient()
{
    setInputServer(nullptr);
    setInputClient(nullptr);
}

} // namespace trenzel
