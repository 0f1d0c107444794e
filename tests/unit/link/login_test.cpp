/*
 * Tests LoginExchange against a fake dialog, socket, message boxes and main view. A click checks
 * that the trimmed user number and password are six bytes each, then sends the 7301 request and
 * reads the status character after the code. Status 0 signs in, 2 reports an expired account with
 * its expiry text, and 1 or a missing status reports wrong credentials. On sign-in the dialog is
 * tagged and asked to close, the main window labels and journal names are filled, and the
 * credentials are stored. Cancel, activation prefill and FitSignInBox are covered too.
 */
#include "link/login.hpp"

#include <gtest/gtest.h>

#include "base/texts.hpp"
#include "link/credentials.hpp"
#include "link/settings_keys.hpp"
#include "platform/ini_file.hpp"
#include "support/fakes.hpp"
#include "support/gbk.hpp"
#include "support/temp_folder.hpp"

namespace morvik {
namespace {

using testing::FakeClientSocket;
using testing::FakeLoginDialog;
using testing::FakeMainView;
using testing::FakeMessageBoxes;
using testing::Gbk;
using testing::TempFolder;
namespace keys = settings_keys;

const std::string kExpiry = "2011-12-31 23:59:59";

// Remembers what the dialog showed at the moment each label was set.
class OrderWatchingView : public FakeMainView {
 public:
  explicit OrderWatchingView(const FakeLoginDialog& dialog) : dialog_(dialog) {}
  // Samples the dialog before passing the label on, so each entry shows the tag and close count at
  // that very call.
  void SetLabel(Label label, std::string_view text) override {
    tagsWhenLabelled.push_back(dialog_.tag);
    closesWhenLabelled.push_back(dialog_.closeRequests);
    FakeMainView::SetLabel(label, text);
  }
  std::vector<int> tagsWhenLabelled, closesWhenLabelled;

 private:
  const FakeLoginDialog& dialog_;
};

class LoginTest : public ::testing::Test {
 protected:
  void Type(std::string name, std::string pass, bool savePass = false) {
    dialog.name = std::move(name);
    dialog.pass = std::move(pass);
    dialog.savePass = savePass;
  }
  // What an unsuccessful click must leave: no tag, no close request, no main window change, no
  // journal names and no open connection.
  void ExpectNotSignedIn() const {
    EXPECT_EQ(dialog.tag, 0);
    EXPECT_EQ(dialog.closeRequests, 0);
    EXPECT_TRUE(view.events.empty());
    EXPECT_EQ(session.pickJournalName, "");
    EXPECT_EQ(session.bulletinJournalName, "");
    EXPECT_EQ(socket.openConnections, 0);
  }
  // Opens the file anew for each read, so it shows what is on disk.
  std::string Stored(std::string_view key) const {
    return IniFile(settingsPath).ReadString(keys::kOperatorInfo, key);
  }

  TempFolder folder;
  std::string settingsPath = folder.PathOf("Stocksoft.ini");
  FakeLoginDialog dialog;
  FakeMessageBoxes messages;
  FakeClientSocket socket;
  OrderWatchingView view{dialog};
  MainWindowContent window{view};
  Session session;
  LoginExchange login{dialog, messages, socket, window, session, settingsPath};
};

// One failing click. It holds the socket's scripted reply when a connection is expected at all,
// the boxes that must be shown, and whether both boxes are emptied afterwards.
struct FailureCase {
  const char* what;
  std::string name, pass;
  std::optional<FakeClientSocket::Script> reply;  // nullopt: nothing may be sent
  std::vector<FakeMessageBoxes::Shown> shown;
  bool boxesEmptied;
};

// Length errors stop before any connection. An unreachable server shows a notice, while an empty
// reply or another code is silent and keeps the boxes. Status 2 shows the expired message followed
// by at most 19 bytes after the status: blanks are kept and later bytes dropped. A missing status
// and status 1 both show the wrong-credentials message. The last four cases empty both boxes.
std::vector<FailureCase> FailureCases() {
  const std::string needSix(texts::kNeedSixCharacters), error(texts::kCaptionError);
  const std::string expired(texts::kAccountExpired);
  return {
      {"user number of five and a blank", "12345 ", "abcdef", std::nullopt, {{needSix, error}}, false},
      {"user number of seven", "1234567", "abcdef", std::nullopt, {{needSix, error}}, false},
      {"password of five", "123456", "abcde", std::nullopt, {{needSix, error}}, false},
      {"empty boxes", "", "", std::nullopt, {{needSix, error}}, false},
      {"server unreachable",
       "123456",
       "abcdef",
       FakeClientSocket::Refuse{},
       {{std::string(texts::kServerUnreachable), std::string(texts::kCaptionNotice)}},
       false},
      {"empty reply", "123456", "abcdef", std::string(), {}, false},
      {"reply for another code", "123456", "abcdef", "73020" + kExpiry, {}, false},
      {"expired", "123456", "abcdef", "73012" + kExpiry + "tail", {{expired + kExpiry, error}}, true},
      {"expired without expiry", "123456", "abcdef", std::string("73012"), {{expired, error}}, true},
      {"expiry with blanks kept",
       "123456",
       "abcdef",
       std::string("73012 2011-12-31 "),
       {{expired + " 2011-12-31 ", error}},
       true},
      {"no status",
       "123456",
       "abcdef",
       std::string("7301"),
       {{std::string(texts::kWrongCredentials), error}},
       true},
      {"refused",
       "123456",
       "abcdef",
       "73011" + kExpiry,
       {{std::string(texts::kWrongCredentials), error}},
       true},
  };
}

// All cases share one exchange. Messages and open counts are reset for each case, and no case may
// create the settings file.
TEST_F(LoginTest, EveryFailureHasItsMessageAndLeavesTheDialogOpen) {
  for (const FailureCase& c : FailureCases()) {
    SCOPED_TRACE(c.what);
    Type(c.name, c.pass);
    messages.shown.clear();
    socket.opens = 0;
    if (c.reply) socket.script.push_back(*c.reply);

    login.SpeedButton1Click();

    EXPECT_EQ(messages.shown, c.shown);
    EXPECT_EQ(socket.opens, c.reply ? 1 : 0);
    EXPECT_EQ(dialog.name, c.boxesEmptied ? "" : c.name);
    EXPECT_EQ(dialog.pass, c.boxesEmptied ? "" : c.pass);
    ExpectNotSignedIn();
  }
  EXPECT_FALSE(folder.Has("Stocksoft.ini"));
}

// Unlike the unreachable notice, the expired and refused messages appear while the connection is
// still open. It is closed by the time the click returns.
TEST_F(LoginTest, OutcomeMessagesShowWhileTheConnectionIsOpen) {
  std::vector<int> openWhileShown;
  messages.onShow = [&] { openWhileShown.push_back(socket.openConnections); };
  for (const std::string& reply : {"73012" + kExpiry, std::string("73011")}) {
    Type("123456", "abcdef");
    socket.script.push_back(reply);
    login.SpeedButton1Click();
    EXPECT_EQ(socket.openConnections, 0);
  }
  EXPECT_EQ(openWhileShown, (std::vector<int>{1, 1}));
}

// Whitespace around both values is trimmed before sending. The session keeps the sent values even
// when the server refuses them.
TEST_F(LoginTest, SendsTheTrimmedValuesAndKeepsThemEvenWhenRefused) {
  Type(" 123456\t", "abcdef\r\n");
  socket.script.push_back(std::string("73011"));
  login.SpeedButton1Click();

  ASSERT_EQ(socket.requests.size(), 1u);
  EXPECT_EQ(socket.requests[0].first, "7301123456abcdef016");
  EXPECT_EQ(socket.requests[0].second, 500);
  EXPECT_EQ(session.useInfo.UseId, "123456");
  EXPECT_EQ(session.useInfo.UsePass, "abcdef");

  // Filled before the connection: an unreachable server does not undo it.
  Type("654321", "fedcba");
  socket.script.push_back(FakeClientSocket::Refuse{});
  login.SpeedButton1Click();
  EXPECT_EQ(session.useInfo.UseId, "654321");
  EXPECT_EQ(session.useInfo.UsePass, "fedcba");
}

// Three GBK characters are six bytes and pass the length check, so the rule counts bytes. The
// bytes are sent as they are.
TEST_F(LoginTest, LengthIsCountedInGbkBytes) {
  const std::string threeChinese = testing::Gbk("张三丰");
  ASSERT_EQ(threeChinese.size(), 6u);
  Type(threeChinese, "abcdef");
  socket.script.push_back(std::string("73011"));
  login.SpeedButton1Click();
  ASSERT_EQ(socket.requests.size(), 1u);
  EXPECT_EQ(socket.requests[0].first, "7301" + threeChinese + "abcdef016");
}

// The expiry is the 19 bytes after the status, taken verbatim: the trailing blank is kept and the
// rest of the frame is ignored. The dialog is tagged and asked to close before either label is
// set. Journal names are the user number followed by StockInfo.txt and StockDate.txt, and the
// boxes stay filled.
TEST_F(LoginTest, SignedInMarksTheDialogThenFillsTheMainWindow) {
  Type("123456", "abcdef");
  const std::string expiry = "2011-12-31 23:59:5 ";  // taken as it is, blank included
  socket.script.push_back("73010" + expiry + "rest of the frame");

  login.SpeedButton1Click();

  EXPECT_EQ(dialog.tag, kSignedInTag);
  EXPECT_EQ(dialog.closeRequests, 1);
  EXPECT_EQ(view.LabelText(Label::UseId), std::string(texts::kUserIdPrefix) + "123456");
  EXPECT_EQ(view.LabelText(Label::End), std::string(texts::kExpiryPrefix) + expiry);
  EXPECT_EQ(view.tagsWhenLabelled, (std::vector<int>{kSignedInTag, kSignedInTag}));
  EXPECT_EQ(view.closesWhenLabelled, (std::vector<int>{1, 1}));
  EXPECT_EQ(session.pickJournalName, "123456StockInfo.txt");
  EXPECT_EQ(session.bulletinJournalName, "123456StockDate.txt");
  EXPECT_TRUE(messages.shown.empty());
  EXPECT_EQ(socket.openConnections, 0);
  EXPECT_EQ(dialog.name, "123456");
}

// Each successful sign-in stores the user number, and the password only when ticked. A new
// exchange on the same settings file prefills both on FormActivate, and its click sends them
// unchanged.
TEST_F(LoginTest, SignedInRemembersTheCredentials) {
  Type("123456", "abcdef", /*savePass=*/false);
  socket.script.push_back("73010" + kExpiry);
  login.SpeedButton1Click();
  EXPECT_EQ(Stored(keys::kOperId), EncodeOper("123456"));
  EXPECT_EQ(Stored(keys::kOperPass), "");

  Type("123456", "abcdef", /*savePass=*/true);
  socket.script.push_back("73010" + kExpiry);
  login.SpeedButton1Click();
  EXPECT_EQ(Stored(keys::kOperPass), EncodeOper("abcdef"));

  // The next start finds both, and a click signs in without typing.
  FakeLoginDialog nextDialog;
  Session nextSession;
  LoginExchange next{nextDialog, messages, socket, window, nextSession, settingsPath};
  next.FormActivate();
  EXPECT_EQ(nextDialog.name, "123456");
  EXPECT_EQ(nextDialog.pass, "abcdef");
  EXPECT_TRUE(nextDialog.savePass);
  socket.script.push_back("73010" + kExpiry);
  next.SpeedButton1Click();
  EXPECT_EQ(socket.requests.back().first, "7301123456abcdef016");
  EXPECT_EQ(nextDialog.tag, kSignedInTag);
}

// A refused sign-in leaves the settings file identical, byte for byte.
TEST_F(LoginTest, FailedSignInLeavesTheRememberedValues) {
  IniFile(settingsPath).WriteString(keys::kOperatorInfo, keys::kOperId, EncodeOper("111111"));
  const std::string before = folder.Read("Stocksoft.ini");
  Type("123456", "abcdef", true);
  socket.script.push_back(std::string("73011"));
  login.SpeedButton1Click();
  EXPECT_EQ(folder.Read("Stocksoft.ini"), before);
}

// Storing the credentials comes before tagging, closing and filling the main window. When the
// write fails, the EIniFileException propagates, none of those steps happen and no message is
// shown.
TEST_F(LoginTest, UnwritableSettingsFileEndsTheSignInBeforeTheDialogIsMarked) {
  const std::string unwritablePath = folder.PathOf("missing/Stocksoft.ini");
  LoginExchange unwritable{dialog, messages, socket, window, session, unwritablePath};
  Type("123456", "abcdef", true);
  socket.script.push_back("73010" + kExpiry);

  try {
    unwritable.SpeedButton1Click();
    FAIL() << "no error";
  } catch (const EIniFileException& error) {
    EXPECT_EQ(error.Message(), "Unable to write to " + unwritablePath);
  }
  ExpectNotSignedIn();
  EXPECT_TRUE(messages.shown.empty());
}

// ESocketError from a reset connection is not caught. The connection is closed and the boxes keep
// their text.
TEST_F(LoginTest, TransportErrorPropagatesWithTheConnectionClosed) {
  Type("123456", "abcdef");
  socket.script.push_back(FakeClientSocket::TransportError{"Read error 104, Connection reset by peer"});
  EXPECT_THROW(login.SpeedButton1Click(), ESocketError);
  ExpectNotSignedIn();
  EXPECT_EQ(dialog.name, "123456");
}

// Cancel sets tag 0 whatever it held before and asks to close, without connecting.
TEST_F(LoginTest, CancelClosesWithTagZero) {
  dialog.tag = 5;
  login.SpeedButton3Click();
  EXPECT_EQ(dialog.tag, 0);
  EXPECT_EQ(dialog.closeRequests, 1);
  EXPECT_EQ(socket.opens, 0);
}

// FormActivate does not catch the codec error from a corrupt remembered value.
TEST_F(LoginTest, ActivationWithACorruptRememberedValuePropagatesTheCodecError) {
  IniFile(settingsPath).WriteString(keys::kOperatorInfo, keys::kOperId, "not hexadecimal");
  EXPECT_THROW(login.FormActivate(), EConvertError);
}

// FitSignInBox removes the bytes over six from just before the caret, whole GBK characters at a
// time, and returns the text with the new caret. Trace: "12345678" with the caret at 3 is two
// bytes over, so "23" goes and the caret moves to 1. A double-byte character that leaves the box
// one byte over is removed whole, leaving five bytes. Text after the caret is never cut, so the
// result can stay too long.
TEST(SignInBox, WhatWasJustTypedOrPastedIsCutWholeCharactersBeforeTheCaret) {
  struct Case {
    std::string text;
    std::size_t caret;
    BoxText kept;
  };
  const std::string gu = Gbk("股"), piao = Gbk("票"), dai = Gbk("代");
  const Case cases[] = {
      {"123456", 6, {"123456", 6}},                      // at the limit: kept
      {"1234567", 7, {"123456", 6}},                     // one typed too many
      {"12345678", 3, {"145678", 1}},                    // "23" pasted after the "1"
      {gu + piao + dai + "x", 7, {gu + piao + dai, 6}},  // Chinese count two bytes each
      {"12345" + gu, 7, {"12345", 5}},                   // a character that does not fit goes whole
      {"1" + gu + piao + dai + "2", 7, {"1" + gu + piao + "2", 5}},
      {"\x81\x40"
       "12345",
       2,
       {"12345", 0}},                       // a trail byte that looks like '@' is no character
      {gu + "abcdefg", 2, {"abcdefg", 0}},  // text after the caret is never cut: stays too long
      {"1234567", 99, {"123456", 6}},       // a caret past the end is the end
  };
  for (const Case& c : cases) {
    EXPECT_EQ(FitSignInBox(c.text, c.caret), c.kept) << c.text << " caret " << c.caret;
  }
}

}  // namespace
}  // namespace morvik
