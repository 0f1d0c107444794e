// The sections and keys of the settings file, with their stored spellings.
#pragma once

#include <string_view>

namespace morvik::settings_keys {

inline constexpr std::string_view kServerIp = "ServerIp";
inline constexpr std::string_view kIpAddress = "ip_address";
inline constexpr std::string_view kServerPort = "ServerPort";

// Written at every start and read back by nobody.
inline constexpr std::string_view kTempUse = "TempUse";
inline constexpr std::string_view kTempDate = "TempDate";
inline constexpr std::string_view kRevCount = "RevCount";

// The remembered credentials, as hexadecimal cipher text.
inline constexpr std::string_view kOperatorInfo = "OperatorInfo";
inline constexpr std::string_view kOperId = "OperId";
inline constexpr std::string_view kOperPass = "OperPass";

}  // namespace morvik::settings_keys
