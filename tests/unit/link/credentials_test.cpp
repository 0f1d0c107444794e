/*
 * Tests the credential codec and the two settings steps around the sign-in dialog. EncodeOper
 * turns text into upper-case hexadecimal: a 16-digit length header followed by the text padded
 * with NULs. DecodeOper reverses this in either letter case. PrefillCredentials reads the
 * remembered user number and password from the kOperatorInfo section into the dialog.
 * StoreCredentials writes the trimmed values back, storing the password only when the tick is set.
 * Every test works on an IniFile in a fresh temporary folder.
 */
#include "link/credentials.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>

#include "link/settings_keys.hpp"
#include "support/fakes.hpp"
#include "support/gbk.hpp"
#include "support/temp_folder.hpp"

namespace morvik {
namespace {

using testing::FakeLoginDialog;
using testing::TempFolder;
namespace keys = settings_keys;

// The unsigned char parameter keeps std::tolower's argument in range for bytes above 127. The
// tests use this to show that hexadecimal digits are read in either case.
std::string Lower(std::string text) {
  std::transform(text.begin(), text.end(), text.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return text;
}

// For "123456" the cipher is 48 digits. The first 16 are a header starting with the length 06, and
// the other 32 hold 16 bytes. Decoding gives the six characters plus ten NULs, so the padding is
// part of what DecodeOper returns.
TEST(OperCodec, SixCharacterCredentialIsFortyEightUpperCaseDigitsAndDecodesBack) {
  const std::string cipher = EncodeOper("123456");
  EXPECT_EQ(cipher.size(), 48u);
  EXPECT_EQ(cipher.substr(0, 16), "0600000000000000");
  EXPECT_TRUE(std::all_of(cipher.begin(), cipher.end(),
                          [](char c) { return std::isdigit(c) || (c >= 'A' && c <= 'F'); }));
  EXPECT_EQ(DecodeOper(cipher), std::string("123456") + std::string(10, '\0'));
  EXPECT_EQ(DecodeOper(Lower(cipher)), DecodeOper(cipher));
}

TEST(OperCodec, EmptyAndHeaderOnlyValuesMeanNothingIsRemembered) {
  EXPECT_EQ(EncodeOper(""), kEmptyOperCipher);
  EXPECT_EQ(DecodeOper(""), "");
  EXPECT_EQ(DecodeOper("0000000000000000"), "");
}

class Prefill : public ::testing::Test {
 protected:
  void Store(std::string_view key, std::string_view value) {
    settings.WriteString(keys::kOperatorInfo, key, value);
  }

  TempFolder folder;
  IniFile settings{folder.PathOf("Stocksoft.ini")};
  FakeLoginDialog dialog;
};

// Typed text is replaced with empty text in both boxes. The tick keeps its earlier state in both
// rounds, because nothing stored decides it.
TEST_F(Prefill, NothingRememberedLeavesEmptyBoxesAndTheCheckBoxAsItWas) {
  for (const bool ticked : {false, true}) {
    dialog.name = "typed1";
    dialog.pass = "typed2";
    dialog.savePass = ticked;
    PrefillCredentials(dialog, settings);
    EXPECT_EQ(dialog.name, "");
    EXPECT_EQ(dialog.pass, "");
    EXPECT_EQ(dialog.savePass, ticked);
  }
}

TEST_F(Prefill, RememberedValuesFillTheBoxes) {
  struct Case {
    const char* what;
    std::string operId, operPass;
    std::string name, pass;
    bool ticked;
  };
  // Three GBK characters take six bytes, and the name survives the round trip unchanged.
  const std::string chineseName = testing::Gbk("张三丰");
  const Case cases[] = {
      {"user number only", EncodeOper("123456"), "", "123456", "", false},
      {"user number and password", EncodeOper("123456"), EncodeOper("abcdef"), "123456", "abcdef", true},
      {"lower-case digits", Lower(EncodeOper("123456")), Lower(EncodeOper("abcdef")), "123456", "abcdef",
       true},
      {"double-byte user number", EncodeOper(chineseName), "", chineseName, "", false},
      // The tick shows whenever something is stored, even the empty text.
      {"header-only password", EncodeOper("123456"), "0000000000000000", "123456", "", true},
      {"header-only user number", "0000000000000000", "", "", "", false},
  };
  // Each case overwrites both keys and fills a fresh dialog. The NUL padding that DecodeOper
  // returns never reaches the boxes.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Store(keys::kOperId, c.operId);
    Store(keys::kOperPass, c.operPass);
    FakeLoginDialog fresh;
    PrefillCredentials(fresh, settings);
    EXPECT_EQ(fresh.name, c.name);
    EXPECT_EQ(fresh.pass, c.pass);
    EXPECT_EQ(fresh.savePass, c.ticked);
  }
}

// Prefill fills the name, then the password, then the tick, and stops at the first decode error.
// Spoiling the password's first hex pair makes its header unreadable. The name is already filled,
// while the password box keeps its typed text and the tick stays clear.
TEST_F(Prefill, CodecErrorEndsThePrefillWhereItHappens) {
  dialog.name = "typed1";
  dialog.pass = "typed2";

  Store(keys::kOperId, EncodeOper("123456"));
  Store(keys::kOperPass, "ZZ" + EncodeOper("abcdef").substr(2));
  try {
    PrefillCredentials(dialog, settings);
    FAIL() << "no error";
  } catch (const EConvertError& error) {
    EXPECT_STREQ(error.what(), "'0xZZ' is not a valid integer value");
  }
  EXPECT_EQ(dialog.name, "123456");
  EXPECT_EQ(dialog.pass, "typed2");
  EXPECT_FALSE(dialog.savePass);

  dialog.name = "typed1";
  // A non-hexadecimal digit in the user number fails before any box changes.
  Store(keys::kOperId, "06000000000000G0");
  EXPECT_THROW(PrefillCredentials(dialog, settings), EConvertError);
  EXPECT_EQ(dialog.name, "typed1");
  EXPECT_EQ(dialog.pass, "typed2");

  Store(keys::kOperId, "0600");  // shorter than the length header
  // A value too short for its header raises EReadError rather than EConvertError.
  EXPECT_THROW(PrefillCredentials(dialog, settings), EReadError);
  EXPECT_EQ(dialog.name, "typed1");
}

class StoreStep : public ::testing::Test {
 protected:
  // Reads through the same IniFile object the step writes with.
  std::string Stored(std::string_view key) const { return settings.ReadString(keys::kOperatorInfo, key); }

  TempFolder folder;
  IniFile settings{folder.PathOf("Stocksoft.ini")};
  FakeLoginDialog dialog;
};

// Blanks and tabs around both values are trimmed before encoding. A fresh dialog prefilled from
// the result gets the plain values back with the tick set.
TEST_F(StoreStep, RemembersTheTrimmedUserNumberAndPasswordWhenTicked) {
  dialog.name = " 123456\t";
  dialog.pass = "abcdef ";
  dialog.savePass = true;
  StoreCredentials(dialog, settings);
  EXPECT_EQ(Stored(keys::kOperId), EncodeOper("123456"));
  EXPECT_EQ(Stored(keys::kOperPass), EncodeOper("abcdef"));

  FakeLoginDialog next;
  PrefillCredentials(next, settings);
  EXPECT_EQ(next.name, "123456");
  EXPECT_EQ(next.pass, "abcdef");
  EXPECT_TRUE(next.savePass);
}

// Storing unticked writes an empty password instead of removing it, so the OperPass= line stays in
// the file. The next prefill then leaves the tick clear.
TEST_F(StoreStep, UntickedForgetsThePasswordButKeepsTheKey) {
  dialog.name = "123456";
  dialog.pass = "abcdef";
  dialog.savePass = true;
  StoreCredentials(dialog, settings);
  dialog.savePass = false;
  StoreCredentials(dialog, settings);

  EXPECT_EQ(Stored(keys::kOperId).size(), 48u);
  EXPECT_EQ(Stored(keys::kOperPass), "");
  EXPECT_NE(folder.Read("Stocksoft.ini").find("OperPass="), std::string::npos);

  FakeLoginDialog next;
  PrefillCredentials(next, settings);
  EXPECT_EQ(next.name, "123456");
  EXPECT_EQ(next.pass, "");
  EXPECT_FALSE(next.savePass);
}

// The file's folder does not exist, so the write fails with an EIniFileException whose message
// names the full path.
TEST_F(StoreStep, UnwritableSettingsFileRaisesWithItsPath) {
  IniFile unwritable(folder.PathOf("missing/Stocksoft.ini"));
  dialog.name = "123456";
  dialog.pass = "abcdef";
  try {
    StoreCredentials(dialog, unwritable);
    FAIL() << "no error";
  } catch (const EIniFileException& error) {
    EXPECT_EQ(error.Message(), "Unable to write to " + unwritable.Path());
  }
}

}  // namespace
}  // namespace morvik
