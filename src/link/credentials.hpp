// The remembered credentials of the sign-in dialog: the user number and,
// when asked for, the password, kept enciphered in the settings file.
#pragma once

#include <string>
#include <string_view>

#include "platform/ini_file.hpp"
#include "ports/ports.hpp"

namespace morvik {

inline constexpr std::string_view kOperKeyText = "47316925";
// What the codec makes of the empty text; stored, it means nothing is remembered.
inline constexpr std::string_view kEmptyOperCipher = "0000000000000000";

// The hexadecimal cipher text of a credential.
std::string EncodeOper(std::string_view text);
// The deciphered bytes, with the zero bytes that filled the last block; the
// empty text for an empty value or kEmptyOperCipher. Codec errors propagate.
std::string DecodeOper(std::string_view stored);

// Fills the user number box, then the password box and the check box, from
// what is remembered. A codec error ends it at that step and propagates.
void PrefillCredentials(LoginDialogView& dialog, const IniFile& settings);

// Remembers the trimmed user number, and the trimmed password when the check
// box is ticked (an empty value otherwise). A failed write propagates and
// skips what follows it.
void StoreCredentials(const LoginDialogView& dialog, IniFile& settings);

}  // namespace morvik
