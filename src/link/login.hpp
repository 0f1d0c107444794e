// The sign-in dialog's rules (TFrmSLogin): prefill from the remembered
// credentials, the 7301 sign-in with each of its outcomes, and cancel.
#pragma once

#include <string>

#include "link/session.hpp"
#include "ports/ports.hpp"

namespace morvik {

inline constexpr int kSignedInTag = 888;

class LoginExchange {
 public:
  LoginExchange(LoginDialogView& dialog, MessageBoxes& messages, ClientSocket& socket, MainView& mainView,
                Session& session, std::string settingsPath);

  // The dialog is shown: fill the boxes and the check box from what is
  // remembered. A codec error ends the prefill and propagates.
  void FormActivate();
  // The sign-in button. Transport and settings-file errors propagate.
  void SpeedButton1Click();
  // The cancel button: Tag 0, close.
  void SpeedButton3Click();

 private:
  LoginDialogView& dialog_;
  MessageBoxes& messages_;
  ClientSocket& socket_;
  MainView& mainView_;
  Session& session_;
  std::string settingsPath_;
};

}  // namespace morvik
