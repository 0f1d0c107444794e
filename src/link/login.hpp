// The sign-in dialog's rules (TFrmSLogin): prefill from the remembered
// credentials, the 7301 sign-in with each of its outcomes, and cancel.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "link/session.hpp"
#include "ports/ports.hpp"
#include "store/main_window_content.hpp"

namespace morvik {

inline constexpr int kSignedInTag = 888;

// The length of a user number and of a password, in GBK bytes: three Chinese
// characters are six long. It is also the limit of the dialog's two boxes.
inline constexpr std::size_t kCredentialLength = 6;

// A sign-in box's GBK text and the caret's byte offset in it.
struct BoxText {
  std::string text;
  std::size_t caret = 0;
  bool operator==(const BoxText&) const = default;
};

// A sign-in box as its length limit leaves it after typing or pasting, as an
// ANSI edit box keeps its limit: while the text is longer than
// kCredentialLength bytes, the whole character just before the caret (where
// the new text went in) is cut. A character is one byte, or two when the first
// is a GBK lead byte (0x81 to 0xFE). Text after the caret is never cut, so a
// box that holds too much there stays too long.
BoxText FitSignInBox(std::string_view text, std::size_t caret);

class LoginExchange {
 public:
  LoginExchange(LoginDialogView& dialog, MessageBoxes& messages, ClientSocket& socket,
                MainWindowContent& mainWindow, Session& session, std::string settingsPath);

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
  MainWindowContent& mainWindow_;
  Session& session_;
  std::string settingsPath_;
};

}  // namespace morvik
