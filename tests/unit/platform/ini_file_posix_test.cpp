// The settings file of the POSIX layer: the text rules applied to a file,
// its encodings, and what permissions, links and a full disk do to a write.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <string>
#include <vector>

#include "platform/ini_file.hpp"
#include "private_profile_cases.hpp"
#include "support/gbk.hpp"
#include "support/restricted_process.hpp"
#include "support/temp_folder.hpp"

namespace morvik {
namespace {

using testing::Gbk;
using testing::kCaseName;
using testing::kServer;
using testing::Outcome;
using testing::ProfileReadCase;
using testing::ProfileWriteCase;
using testing::ReadOnlyFolder;
using testing::RunAsOrdinaryUser;
using testing::TempFolder;

// The bytes of a file in UTF-16LE with its byte-order mark. A hexadecimal
// escape gives any code unit, a lone surrogate included.
std::string Utf16LeFile(std::u16string_view text) {
  // FF FE is the UTF-16LE byte-order mark.
  std::string bytes = "\xFF\xFE";
  for (const char16_t unit : text) {
    // Each code unit is written low byte first: u'A' (0x0041) gives 41 00. A surrogate pair is
    // written as its two units, one after the other.
    bytes += static_cast<char>(unit & 0xFF);
    bytes += static_cast<char>(unit >> 8);
  }
  return bytes;
}

// Returns 0 when stat fails; used to show that a refused write kept the same file.
ino_t InodeOf(const std::string& path) {
  struct stat info {};
  return ::stat(path.c_str(), &info) == 0 ? info.st_ino : 0;
}

// The text's cases, and what the file adds to them: the cut of a long value,
// and the mark that tells a UTF-16 file.
std::vector<ProfileReadCase> FileReadCases() {
  // Starts from the cases shared with the text rules and adds two that only a file reading brings.
  std::vector<ProfileReadCase> cases = testing::ProfileReadCases();
  // A 3000-digit value reads back cut to 2047 digits.
  cases.push_back(ProfileReadCase{"LongValueCut", "[A]\r\nx=" + std::string(3000, '7') + "\r\n", "A", "x",
                                  std::string(2047, '7')});
  // The length 16 is given because the text has NUL bytes. Without the mark these bytes are not
  // taken as UTF-16, so no key x is found and the read gives "".
  cases.push_back(ProfileReadCase{"Utf16TextWithoutItsMarkIsBytes",
                                  std::string("[\0A\0]\0\r\0\n\0x\0=\0001\0", 16), "A", "x", ""});
  return cases;
}

class IniReadTest : public ::testing::TestWithParam<ProfileReadCase> {};

TEST_P(IniReadTest, ReadsValue) {
  TempFolder folder;
  const std::string path = folder.PathOf("Stocksoft.ini");
  // Each case's text is written to disk and read back through IniFile.
  folder.Write("Stocksoft.ini", GetParam().content);
  EXPECT_EQ(IniFile(path).ReadString(GetParam().section, GetParam().key), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(Table, IniReadTest, ::testing::ValuesIn(FileReadCases()), kCaseName);

class IniWriteTest : public ::testing::TestWithParam<ProfileWriteCase> {};

TEST_P(IniWriteTest, KeepsEveryOtherLine) {
  TempFolder folder;
  const std::string path = folder.PathOf("Stocksoft.ini");
  folder.Write("Stocksoft.ini", GetParam().before);
  IniFile file(path);
  file.WriteString(GetParam().section, GetParam().key, GetParam().value);
  // The file must match the expected text byte for byte, and the written value must read back.
  EXPECT_EQ(folder.Read("Stocksoft.ini"), GetParam().after);
  EXPECT_EQ(file.ReadString(GetParam().section, GetParam().key), GetParam().value);
}

INSTANTIATE_TEST_SUITE_P(Table, IniWriteTest, ::testing::ValuesIn(testing::ProfileWriteCases()), kCaseName);

TEST(IniFile, CreatesMissingFileOwnerOnly) {
  TempFolder folder;
  const std::string path = folder.PathOf("Stocksoft.ini");
  // A missing file is created with CR LF lines and a mode of 0600.
  IniFile(path).WriteString("TempUse", "TempDate", "2011-01-01 23:59:59");
  EXPECT_EQ(folder.Read("Stocksoft.ini"), "[TempUse]\r\nTempDate=2011-01-01 23:59:59\r\n");
  struct stat info {};
  ASSERT_EQ(::stat(path.c_str(), &info), 0);
  EXPECT_EQ(info.st_mode & 0777, 0600u);
}

TEST(IniFile, ExistingFileKeepsItsModeAndNoTempFileRemains) {
  TempFolder folder;
  const std::string path = folder.PathOf("Stocksoft.ini");
  folder.Write("Stocksoft.ini", kServer);
  ::chmod(path.c_str(), 0644);
  IniFile(path).WriteString("ServerIp", "ServerPort", "2000");
  struct stat info {};
  ASSERT_EQ(::stat(path.c_str(), &info), 0);
  EXPECT_EQ(info.st_mode & 0777, 0644u);
  // The file keeps its 0644 mode, and a single entry shows that no temporary file is left.
  EXPECT_EQ(folder.EntryCount(), 1u);
}

TEST(IniFile, WritesThroughALink) {
  TempFolder folder;
  const std::string real = folder.PathOf("real.ini");
  const std::string link = folder.PathOf("Stocksoft.ini");
  folder.Write("real.ini", kServer);
  std::filesystem::create_symlink(real, link);
  // The link stays a link, and the value lands in the file it points to.
  IniFile(link).WriteString("ServerIp", "ServerPort", "2000");
  EXPECT_TRUE(std::filesystem::is_symlink(link));
  EXPECT_EQ(IniFile(real).ReadString("ServerIp", "ServerPort"), "2000");
}

TEST(IniFile, AWriteThatFillsTheDiskRaisesAndLeavesOldFileWhole) {
  TempFolder folder;
  const std::string path = folder.PathOf("other.ini");
  folder.Write("other.ini", kServer);
  {
    // With room for only ten more bytes, the 100-byte value cannot be written.
    testing::FileSizeLimit limit(kServer.size() + 10);  // a disk that fills up
    EXPECT_THROW(IniFile(path).WriteString("OperatorInfo", "OperPass", std::string(100, 'F')),
                 EIniFileException);
  }
  // The write throws EIniFileException, and the old text stays whole.
  EXPECT_EQ(folder.Read("other.ini"), kServer);
  EXPECT_EQ(folder.EntryCount(), 1u);  // and no temporary file left
}

TEST(IniFile, AUtf16FileIsReadInTheCodePage) {
  TempFolder folder;
  const std::string path = folder.PathOf("Stocksoft.ini");
  // A character GBK cannot hold, and a broken one, each read as '?'.
  folder.Write("Stocksoft.ini", Utf16LeFile(u"[ServerIp]\r\nip_address = \"127.0.0.1\"\rServerPort=1898\n"
                                            u"[A]\r\nname=仓位😀\xD800x\r\n"));
  const IniFile file(path);
  EXPECT_EQ(file.ReadString("ServerIp", "ip_address"), "127.0.0.1");
  // The section name is matched without regard to case.
  EXPECT_EQ(file.ReadString("serverip", "ServerPort"), "1898");
  EXPECT_EQ(file.ReadString("A", "name"), Gbk("仓位") + "??x");
  EXPECT_EQ(file.ReadString("A", "other"), "");
}

TEST(IniFile, AUtf16FileIsWrittenBackInUtf16WithEveryCharacterKept) {
  TempFolder folder;
  const std::string path = folder.PathOf("Stocksoft.ini");
  // A comment line with characters outside GBK has to survive the rewrite untouched.
  const std::u16string before = u"; 说明 😀\r\n[ServerIp]\r\nip_address=127.0.0.1\r\n[A]\r\nname=x\r\n";
  folder.Write("Stocksoft.ini", Utf16LeFile(before));
  IniFile file(path);

  file.WriteString("TempUse", "RevCount", "00");
  file.WriteString("A", "name", Gbk("仓位"));

  // The file stays UTF-16 with its mark. The comment and emoji are kept, the GBK value is
  // converted, and the new TempUse section is added at the end.
  EXPECT_EQ(folder.Read("Stocksoft.ini"),
            Utf16LeFile(u"; 说明 😀\r\n[ServerIp]\r\nip_address=127.0.0.1\r\n[A]\r\nname=仓位\r\n"
                        u"[TempUse]\r\nRevCount=00\r\n"));
  EXPECT_EQ(file.ReadString("A", "name"), Gbk("仓位"));
}

TEST(IniFile, AUtf16FileThatCannotBeWrittenWithoutLossIsLeftAsItIs) {
  struct Case {
    const char* name;
    std::string content;
    std::string value;
  };
  // The three cases are a lone low surrogate in the file, a trailing odd byte, and a value that
  // the code does not accept as GBK. Each write must throw and leave the bytes as they were.
  for (const Case& c : {Case{"BrokenCharacterInTheFile", Utf16LeFile(u"[A]\r\nx=\xDC00\r\n"), "1"},
                        Case{"HalfACodeUnitAtTheEnd", Utf16LeFile(u"[A]\r\nx=1\r\n") + "\n", "1"},
                        Case{"ValueThatIsNoGbk", Utf16LeFile(u"[A]\r\nx=1\r\n"), "\x80\xFF"}}) {
    TempFolder folder;
    const std::string path = folder.PathOf("Stocksoft.ini");
    folder.Write("Stocksoft.ini", c.content);
    EXPECT_THROW(IniFile(path).WriteString("A", "y", c.value), EIniFileException) << c.name;
    EXPECT_EQ(folder.Read("Stocksoft.ini"), c.content) << c.name;
  }
}

TEST(IniFile, AReadOnlyFileIsNotWrittenWhoeverRunsTheProgram) {
  for (const bool asOrdinaryUser : {false, true}) {
    SCOPED_TRACE(asOrdinaryUser ? "ordinary user" : "this process");
    TempFolder folder;
    const std::string path = folder.PathOf("Stocksoft.ini");
    folder.Write("Stocksoft.ini", kServer);
    const auto user = testing::TheOrdinaryUser();
    // The folder belongs to the ordinary user, so only the file's 0444 mode stands in the way of
    // the write.
    ASSERT_EQ(::chown(folder.Path().c_str(), user.uid, user.gid), 0);
    ASSERT_EQ(::chown(path.c_str(), user.uid, user.gid), 0);
    ASSERT_EQ(::chmod(path.c_str(), 0444), 0);
    const ino_t inode = InodeOf(path);

    if (asOrdinaryUser) {
      EXPECT_EQ(RunAsOrdinaryUser([&] { IniFile(path).WriteString("TempUse", "RevCount", "00"); }),
                Outcome::kRaised);
    } else {
      try {
        IniFile(path).WriteString("TempUse", "RevCount", "00");
        ADD_FAILURE() << "no error";
      } catch (const EIniFileException& error) {
        // In the test process the refusal carries the message "Unable to write to" followed by the
        // path.
        EXPECT_EQ(error.Message(), "Unable to write to " + path);
      }
    }
    EXPECT_EQ(folder.Read("Stocksoft.ini"), kServer);
    // The same inode shows that the file was not swapped for a new one.
    EXPECT_EQ(InodeOf(path), inode);
    EXPECT_EQ(IniFile(path).ReadString("ServerIp", "ServerPort"), "1898");
  }
}

TEST(IniFile, AWritableFileInAFolderThatTakesNoNewFileIsWrittenInPlace) {
  TempFolder folder;
  // The ordinary user can write the file but can make no new file in its folder.
  const ReadOnlyFolder app(folder, "Stocksoft.ini", kServer);
  EXPECT_EQ(RunAsOrdinaryUser([&] {
              IniFile file(app.FilePath());
              file.WriteString("TempUse", "TempDate", "2011-01-06 23:59:59");
              file.WriteString("OperatorInfo", "OperId", "A1B2");
            }),
            Outcome::kDone);
  // Both writes land in place, and each new section is appended in the order it was written.
  EXPECT_EQ(folder.Read("app/Stocksoft.ini"),
            kServer + "[TempUse]\r\nTempDate=2011-01-06 23:59:59\r\n[OperatorInfo]\r\nOperId=A1B2\r\n");
  const std::string written = folder.Read("app/Stocksoft.ini");

  // A full disk stops the rewrite part-way: the old text is put back.
  EXPECT_EQ(RunAsOrdinaryUser([&] {
              // A limit of ten bytes past the current size stops the in-place rewrite partway.
              testing::FileSizeLimit limit(written.size() + 10);
              IniFile(app.FilePath()).WriteString("OperatorInfo", "OperPass", std::string(100, 'F'));
            }),
            Outcome::kRaised);
  // The old text is restored byte for byte.
  EXPECT_EQ(folder.Read("app/Stocksoft.ini"), written);

  // A settings file that is not there cannot be made there.
  EXPECT_EQ(RunAsOrdinaryUser([&] { IniFile(app.Path() + "other.ini").WriteString("A", "x", "1"); }),
            Outcome::kRaised);
}

}  // namespace
}  // namespace morvik
