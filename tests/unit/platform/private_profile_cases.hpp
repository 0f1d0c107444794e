// The text rules of a settings file as tables: what reading a key gives, and
// what writing one makes of the text. The rules themselves and the IniFile
// that applies them to a file are held to the same tables.
#pragma once

#include <string>
#include <vector>

#include "support/gbk.hpp"

namespace morvik::testing {

// CRLF settings text shared by the IniFile test and both tables.
inline const std::string kServer = "[ServerIp]\r\nip_address=127.0.0.1\r\nServerPort=1898\r\n";

// One read: the whole file text, the section and key asked for, and the value expected; name
// becomes the test's name through kCaseName.
struct ProfileReadCase {
  const char* name;
  std::string content;
  std::string section;
  std::string key;
  std::string expected;
};

inline std::vector<ProfileReadCase> ProfileReadCases() {
  // The rules these rows fix: names match regardless of case and of blanks around them, the first
  // matching section and key win, lines may end in CR, LF or CR LF, keys before any section and
  // lines without '=' are no keys, one matching outer pair of quotes is dropped, other bytes
  // including GBK and NUL pass unchanged, and a leading UTF-8 mark spoils the first line's header.
  return {

      ProfileReadCase{"Plain", kServer, "ServerIp", "ServerPort", "1898"},
      ProfileReadCase{"NamesIgnoreCase", kServer, "SERVERIP", "IP_Address", "127.0.0.1"},
      ProfileReadCase{"MissingSection", kServer, "OperatorInfo", "OperId", ""},
      ProfileReadCase{"MissingKey", kServer, "ServerIp", "OperId", ""},
      ProfileReadCase{"KeyOfAnotherSection", "[A]\nx=1\n[B]\ny=2\n", "A", "y", ""},
      ProfileReadCase{"LfEndings", "[A]\nx=1\n", "A", "x", "1"},
      ProfileReadCase{"LastLineWithoutEnding", "[A]\r\nx=1", "A", "x", "1"},
      ProfileReadCase{"BlanksAroundEverything", "  [ A ]  \r\n\t key \t=  v a l \t\r\n", "A", "key", "v a l"},
      ProfileReadCase{"EmptyValue", "[A]\r\nx=\r\n", "A", "x", ""},
      ProfileReadCase{"EqualsInValue", "[A]\r\nx=a=b\r\n", "A", "x", "a=b"},
      ProfileReadCase{"FirstSectionWins", "[A]\r\nx=1\r\n[a]\r\nx=2\r\n", "A", "x", "1"},
      ProfileReadCase{"FirstKeyWins", "[A]\r\nx=1\r\nX=2\r\n", "A", "x", "1"},
      ProfileReadCase{"CommentIsNoKey", "[A]\r\n;x=1\r\n", "A", ";x", ""},
      ProfileReadCase{"LineWithoutEquals", "[A]\r\nx\r\nx=3\r\n", "A", "x", "3"},
      ProfileReadCase{"KeyBeforeAnySection", "x=1\r\n[A]\r\n", "A", "x", ""},
      ProfileReadCase{"GbkPassesThrough", "[A]\r\nname=" + Gbk("隔日仓位控制") + "\r\n", "A", "name",
                      Gbk("隔日仓位控制")},
      ProfileReadCase{"NulInFile", std::string("[A]\r\nx=1\0\r\n", 11), "A", "x", std::string("1\0", 2)},
      ProfileReadCase{"DoubleQuotesDropped", "[ServerIp]\r\nip_address=\"127.0.0.1\"\r\n", "ServerIp",
                      "ip_address", "127.0.0.1"},
      ProfileReadCase{"SingleQuotesDroppedBlanksInsideKept", "[A]\r\nx = ' a b ' \r\n", "A", "x", " a b "},
      ProfileReadCase{"OnlyTheOuterPairDropped", "[A]\r\nx=\"\"a\"\"\r\n", "A", "x", "\"a\""},
      ProfileReadCase{"EmptyQuotes", "[A]\r\nx=\"\"\r\n", "A", "x", ""},
      ProfileReadCase{"UnmatchedQuotesKept", "[A]\r\nx=\"a'\r\n", "A", "x", "\"a'"},
      ProfileReadCase{"LoneQuoteKept", "[A]\r\nx=\"\r\n", "A", "x", "\""},
      ProfileReadCase{"InnerQuotesKept", "[A]\r\nx=a \"b\"\r\n", "A", "x", "a \"b\""},
      ProfileReadCase{"CrOnlyLines", "[A]\rx=1\ry=2\r[B]\rz=3\r", "A", "y", "2"},
      ProfileReadCase{"CrOnlyLinesLaterSection", "[A]\rx=1\r[B]\rz=3", "B", "z", "3"},
      ProfileReadCase{"BlanksAroundNamesAskedFor", kServer, " ServerIp\t", "\t ServerPort ", "1898"},
      ProfileReadCase{"Utf8MarkIsPartOfTheFirstLine", "\xEF\xBB\xBF[A]\r\nx=1\r\n", "A", "x", ""},
  };
}

// One write: the text before, the section, key and value written, and the exact text expected
// after.
struct ProfileWriteCase {
  const char* name;
  std::string before;
  std::string section;
  std::string key;
  std::string value;
  std::string after;
};

inline std::vector<ProfileWriteCase> ProfileWriteCases() {
  // The rules these rows fix: a found key keeps its spelling and everything up to '=' while its
  // value and line end are replaced ("RevCount = 07" becomes "RevCount =00"); a new key goes right
  // after the section's last non-blank line; a missing section is added at the end; new lines end
  // in CR LF, and a last line without a line end, or ending in a bare CR, first gets CR LF; names
  // are written without their blanks; all other lines stay byte for byte.
  return {

      ProfileWriteCase{"ReplaceValue", "; servers\r\n[ServerIp]\r\nip_address=1.2.3.4\r\nServerPort=1898\r\n",
                       "ServerIp", "ip_address", "127.0.0.1",
                       "; servers\r\n[ServerIp]\r\nip_address=127.0.0.1\r\nServerPort=1898\r\n"},
      ProfileWriteCase{"ReplaceKeepsKeySpellingAndLfEnding", "[TempUse]\nRevCount = 07\n", "tempuse",
                       "revcount", "00", "[TempUse]\nRevCount =00\n"},
      ProfileWriteCase{"NewKeyAfterLastLineOfSection", "[A]\r\nx=1\r\n\r\n[B]\r\ny=2\r\n", "A", "z", "3",
                       "[A]\r\nx=1\r\nz=3\r\n\r\n[B]\r\ny=2\r\n"},
      ProfileWriteCase{"NewKeyInSectionWithoutLineEnd", "[A]", "A", "z", "3", "[A]\r\nz=3\r\n"},
      ProfileWriteCase{"NewSectionAtEnd", "[ServerIp]\nip_address=127.0.0.1", "TempUse", "RevCount", "00",
                       "[ServerIp]\nip_address=127.0.0.1\r\n[TempUse]\r\nRevCount=00\r\n"},
      ProfileWriteCase{"LastLineEndingInBareCr", "[A]\r\nx=1\r", "B", "y", "2",
                       "[A]\r\nx=1\r\n[B]\r\ny=2\r\n"},
      ProfileWriteCase{"EmptyFile", "", "OperatorInfo", "OperPass", "", "[OperatorInfo]\r\nOperPass=\r\n"},
      ProfileWriteCase{"BlanksAroundNamesIgnored", "[A]\r\nx=0\r\n", " A\t", " x ", "1", "[A]\r\nx=1\r\n"},
      ProfileWriteCase{"NewSectionAndKeyWithoutTheirBlanks", "", " B ", "\ty", "2", "[B]\r\ny=2\r\n"},
      ProfileWriteCase{"CrOnlyLinesReplace", "[A]\rx=1\r[B]\ry=2\r", "A", "x", "3", "[A]\rx=3\r[B]\ry=2\r"},
      ProfileWriteCase{"CrOnlyLinesNewKeyInItsSection", "[A]\rx=1\r[B]\ry=2\r", "A", "z", "3",
                       "[A]\rx=1\r\nz=3\r\n[B]\ry=2\r"},
      ProfileWriteCase{"GbkValueAndOtherBytesKept", "\xB8\xF4=\xC8\xD5\r\n[A]\r\nx=1\r\n", "A", "x",
                       Gbk("仓位"), "\xB8\xF4=\xC8\xD5\r\n[A]\r\nx=" + Gbk("仓位") + "\r\n"},
  };
}

// A table's cases are named after their own names.
inline constexpr auto kCaseName = [](const auto& test) { return std::string(test.param.name); };

}  // namespace morvik::testing
