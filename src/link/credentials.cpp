#include "link/credentials.hpp"

#include "base/text.hpp"
#include "crypto/aes.hpp"
#include "link/settings_keys.hpp"

namespace morvik {

namespace {

// The edit boxes end their text at the first zero byte, which drops the fill
// of the last cipher block.
std::string_view UpToZero(std::string_view bytes) { return bytes.substr(0, bytes.find('\0')); }

}  // namespace

std::string EncodeOper(std::string_view text) { return EncipherText(text, kOperKeyText, TKeySize::ks256); }

std::string DecodeOper(std::string_view stored) {
  if (stored.empty() || stored == kEmptyOperCipher) return {};
  return DecipherText(stored, kOperKeyText, TKeySize::ks256);
}

void PrefillCredentials(LoginDialogView& dialog, const IniFile& settings) {
  namespace keys = settings_keys;
  dialog.SetNameText(UpToZero(DecodeOper(settings.ReadString(keys::kOperatorInfo, keys::kOperId))));
  const std::string storedPass = settings.ReadString(keys::kOperatorInfo, keys::kOperPass);
  if (storedPass.empty()) {
    dialog.SetPassText("");
    return;
  }
  dialog.SetPassText(UpToZero(DecodeOper(storedPass)));
  dialog.SetSavePassChecked(true);
}

void StoreCredentials(const LoginDialogView& dialog, IniFile& settings) {
  namespace keys = settings_keys;
  settings.WriteString(keys::kOperatorInfo, keys::kOperId, EncodeOper(Trim(dialog.NameText())));
  // Unticked, the key stays with an empty value: that is what forgets a
  // password remembered before.
  settings.WriteString(keys::kOperatorInfo, keys::kOperPass,
                       dialog.SavePassChecked() ? EncodeOper(Trim(dialog.PassText())) : std::string());
}

}  // namespace morvik
