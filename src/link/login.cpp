#include "link/login.hpp"

#include <memory>

#include "base/text.hpp"
#include "base/texts.hpp"
#include "link/connect.hpp"
#include "link/credentials.hpp"
#include "platform/ini_file.hpp"

namespace morvik {

namespace {

constexpr std::size_t kCredentialLength = 6;  // in GBK bytes

}  // namespace

LoginExchange::LoginExchange(LoginDialogView& dialog, MessageBoxes& messages, ClientSocket& socket,
                             MainView& mainView, Session& session, std::string settingsPath)
    : dialog_(dialog),
      messages_(messages),
      socket_(socket),
      mainView_(mainView),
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
    mainView_.SetLabel(Label::UseId, std::string(texts::kUserIdPrefix) + session_.useInfo.UseId);
    mainView_.SetLabel(Label::End, std::string(texts::kExpiryPrefix) + std::string(expiry));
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
