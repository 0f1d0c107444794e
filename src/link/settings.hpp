// The server address and port from the settings file, and the start-time
// marks written back to it.
#pragma once

#include <string>

#include "ports/ports.hpp"

namespace morvik {

// Address and port from ServerIp into the socket, then TempUse/TempDate and
// TempUse/RevCount written. A ServerPort that is no whole number raises
// EConvertError before anything is written, the port left as it was; the
// TempUse writes fail silently.
void SetSocket(const std::string& settingsPath, ClientSocket& socket, const Clock& clock);

}  // namespace morvik
