#include "link/settings.hpp"

#include "base/errors.hpp"
#include "link/settings_keys.hpp"
#include "platform/ini_file.hpp"

namespace morvik {

void SetSocket(const std::string& settingsPath, ClientSocket& socket, const Clock& clock) {
  namespace keys = settings_keys;
  IniFile settings(settingsPath);
  socket.SetAddress(settings.ReadString(keys::kServerIp, keys::kIpAddress));
  socket.SetPort(StrToInt(settings.ReadString(keys::kServerIp, keys::kServerPort)));
  try {
    // The date and the blank after it, then the day's last second.
    settings.WriteString(keys::kTempUse, keys::kTempDate,
                         FormatDateTime(clock.LocalNow()).substr(0, 11) + "23:59:59");
    settings.WriteString(keys::kTempUse, keys::kRevCount, "00");
  } catch (const std::exception&) {
    // A read-only folder must not keep the client from starting.
  }
}

}  // namespace morvik
