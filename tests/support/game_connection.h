// Connects the client's one connection to a scripted server on the loopback and waits until
// requests can leave at once.
#pragma once

#include "support/scripted_server.h"

namespace testsupport {

// False when the connect, the accept or the handshake did not complete.
bool ConnectToScriptedServer(ScriptedServer& server);

} // namespace testsupport
