/*
 * Both helpers wrap socket.Open and turn only a ConnectionFailure into nullptr; any other
 * exception from Open reaches the caller.
 */
#include "link/connect.hpp"

#include "base/texts.hpp"

namespace morvik {

std::unique_ptr<Connection> OpenForTick(ClientSocket& socket, MainWindowContent& content, Timer& timer) {
  try {
    return socket.Open();
  } catch (const ConnectionFailure&) {
    content.SetLabel(Label::Net, texts::kLinkLost);
    // Switching the timer off keeps later ticks from retrying the unreachable server.
    timer.SetEnabled(false);
    return nullptr;
  }
}

std::unique_ptr<Connection> OpenOrTellUnreachable(ClientSocket& socket, MessageBoxes& messages) {
  try {
    return socket.Open();
  } catch (const ConnectionFailure&) {
    messages.ShowMessage(texts::kServerUnreachable, texts::kCaptionNotice);
    return nullptr;
  }
}

}  // namespace morvik
