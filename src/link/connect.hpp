// Opening the connection for one exchange, and what the client does when the
// server cannot be reached. Each returns the open connection, or nullptr
// once the failure has been dealt with.
#pragma once

#include <memory>

#include "ports/ports.hpp"
#include "store/main_window_content.hpp"

namespace morvik {

// For a timer's tick: the link shows as lost and the timer goes off for good.
std::unique_ptr<Connection> OpenForTick(ClientSocket& socket, MainWindowContent& content, Timer& timer);

// For the sign-in and the clock setting: the user is told the server cannot
// be reached.
std::unique_ptr<Connection> OpenOrTellUnreachable(ClientSocket& socket, MessageBoxes& messages);

}  // namespace morvik
