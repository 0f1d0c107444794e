#include "link/login.hpp"

#include <algorithm>
#include <memory>
#include <vector>

#include "base/text.hpp"
#include "base/texts.hpp"
#include "link/connect.hpp"
#include "link/credentials.hpp"
#include "platform/ini_file.hpp"

namespace morvik {

namespace {

std::size_t CharacterLength(std::string_view text, std::size_t at) {
  const auto byte = static_cast<unsigned char>(text[at]);
  const bool leadByte = byte >= 0x81 && byte <= 0xFE;
  return leadByte && at + 1 < text.size() ? 2 : 1;
}

}  // namespace

BoxText FitSignInBox(std::string_view text, std::size_t caret) {
  caret = std::min(caret, text.size());
  // Where each character before the caret starts; a caret inside a character
  // counts that whole character as before it.
  std::vector<std::size_t> starts;
  std::size_t cutEnd = 0;
  while (cutEnd < caret) {
    starts.push_back(cutEnd);
    cutEnd += CharacterLength(text, cutEnd);
  }
  std::size_t cutBegin = cutEnd;
  while (!starts.empty() && text.size() - (cutEnd - cutBegin) > kCredentialLength) {
    cutBegin = starts.back();
    starts.pop_back();
  }
  if (cutBegin == cutEnd) return {std::string(text), caret};
  std::string kept(text.substr(0, cutBegin));
  kept += text.substr(cutEnd);
  return {std::move(kept), cutBegin};
}

LoginExchange::LoginExchange(LoginDialogView& dialog, MessageBoxes& messages, ClientSocket& socket,
                             MainWindowContent& mainWindow, Session& session, std::string settingsPath)
    : dialog_(dialog),
      messages_(messages),
      socket_(socket),
      mainWindow_(mainWindow),
      session_(session),
      settingsPath_(std::move(settingsPath)) {}

void LoginExchange::FormActivate() { PrefillCredentials(dialog_, IniFile(settingsPath_)); }

void LoginExchange::SpeedButton1Click() {
  const std::string name = Trim(dialog_.NameText());
  if (name.size() != kCredentialLength) {
    messages_.ShowMessage(texts::kNeedSixCharacters, texts::kCaptionError);
    return;
  }
  const std::string pass = Trim(dialog_.PassText());
  if (pass.size() != kCredentialLength) {
    messages_.ShowMessage(texts::kNeedSixCharacters, texts::kCaptionError);
    return;
  }
  const std::string request = RequestText(kLoginCode, name, pass);
  // Kept whatever the outcome: a failed attempt leaves what was typed.
  session_.useInfo = TUseInfo{name, pass};

  const std::unique_ptr<Connection> connection = OpenOrTellUnreachable(socket_, messages_);
  if (!connection) return;
  // The outcome messages below are shown while the connection is still open;
  // it closes when this handler ends, on every path.
  const std::string reply = connection->Exchange(request, kLoginWaitMs);
  if (!HasCode(reply, kLoginCode)) return;

  const std::string_view status = Field(reply, 5, 1);
  const std::string_view expiry = Field(reply, 6, 19);
  if (status == "0") {
    IniFile settings(settingsPath_);
    // A settings file that cannot be written ends the sign-in here: not
    // signed in, the dialog stays open.
    StoreCredentials(dialog_, settings);
    dialog_.SetTag(kSignedInTag);
    dialog_.Close();
    mainWindow_.SetLabel(Label::UseId, std::string(texts::kUserIdPrefix) + session_.useInfo.UseId);
    mainWindow_.SetLabel(Label::End, std::string(texts::kExpiryPrefix) + std::string(expiry));
    session_.pickJournalName = PickJournalName(session_.useInfo.UseId);
    session_.bulletinJournalName = BulletinJournalName(session_.useInfo.UseId);
    return;
  }
  dialog_.SetNameText("");
  dialog_.SetPassText("");
  if (status == "2") {
    messages_.ShowMessage(std::string(texts::kAccountExpired) + std::string(expiry), texts::kCaptionError);
  } else {
    messages_.ShowMessage(texts::kWrongCredentials, texts::kCaptionError);
  }
}

void LoginExchange::SpeedButton3Click() {
  dialog_.SetTag(0);
  dialog_.Close();
}

}  // namespace morvik
