// The system's own texts that pass through the core, as GBK bytes.
// Each constant carries its text in a comment; the ui converts them for display.
#pragma once

#include <string_view>

namespace morvik::texts {

// "Morvik选股器": application title, caption of the default error report
inline constexpr std::string_view kAppTitle = "Morvik\xD1\xA1\xB9\xC9\xC6\xF7";
// "提示": caption of notices
inline constexpr std::string_view kCaptionNotice = "\xCC\xE1\xCA\xBE";
// "错误": caption of errors
inline constexpr std::string_view kCaptionError = "\xB4\xED\xCE\xF3";
// "服务器地址连接不上，请更改服务器地址！": sign-in and clock: the connection cannot be opened
inline constexpr std::string_view kServerUnreachable =
    "\xB7\xFE\xCE\xF1\xC6\xF7\xB5\xD8\xD6\xB7\xC1\xAC\xBD\xD3\xB2\xBB\xC9\xCF\xA3\xAC\xC7\xEB\xB8\xFC\xB8\xC4"
    "\xB7\xFE\xCE\xF1\xC6\xF7\xB5\xD8\xD6\xB7\xA3\xA1";
// "请输入6位的用户名与密码!": sign-in: user number or password not six long
inline constexpr std::string_view kNeedSixCharacters =
    "\xC7\xEB\xCA\xE4\xC8\xEB"
    "6\xCE\xBB\xB5\xC4\xD3\xC3\xBB\xA7\xC3\xFB\xD3\xEB\xC3\xDC\xC2\xEB!";
// "此帐户已过期，到期日期为：": sign-in: expired account, followed by the expiry time
inline constexpr std::string_view kAccountExpired =
    "\xB4\xCB\xD5\xCA\xBB\xA7\xD2\xD1\xB9\xFD\xC6\xDA\xA3\xAC\xB5\xBD\xC6\xDA\xC8\xD5\xC6\xDA\xCE\xAA\xA3"
    "\xBA";
// "用户名或密码错": sign-in: refused
inline constexpr std::string_view kWrongCredentials =
    "\xD3\xC3\xBB\xA7\xC3\xFB\xBB\xF2\xC3\xDC\xC2\xEB\xB4\xED";
// "用户名：": LabUseId after sign-in, followed by the user number
inline constexpr std::string_view kUserIdPrefix = "\xD3\xC3\xBB\xA7\xC3\xFB\xA3\xBA";
// "用户号": LabUseId before sign-in
inline constexpr std::string_view kUserIdInitial = "\xD3\xC3\xBB\xA7\xBA\xC5";
// "本帐号到期时间：": LabEnd after sign-in, followed by the expiry time
inline constexpr std::string_view kExpiryPrefix =
    "\xB1\xBE\xD5\xCA\xBA\xC5\xB5\xBD\xC6\xDA\xCA\xB1\xBC\xE4\xA3\xBA";
// "与服务器通讯失败,系统重启!": LabNet once the poll or the schedule lost the server
inline constexpr std::string_view kLinkLost =
    "\xD3\xEB\xB7\xFE\xCE\xF1\xC6\xF7\xCD\xA8\xD1\xB6\xCA\xA7\xB0\xDC,\xCF\xB5\xCD\xB3\xD6\xD8\xC6\xF4!";

}  // namespace morvik::texts
