#pragma once
// The process-wide current input client and input server, each shared or none. Main thread only.

#include <memory>

namespace trenzel {

class IInputClient;
class IInputServer;

std::shared_ptr<IInputClient> getInputClient();
// Replaces the current client; the previous one goes when its last holder lets go.
void setInputClient(std::shared_ptr<IInputClient> client);
std::shared_ptr<IInputServer> getInputServer();
void setInputServer(std::shared_ptr<IInputServer> server);

// Drops the server, then the client: the end of every game.
void dropInputServerAndClient();

} // namespace trenzel
