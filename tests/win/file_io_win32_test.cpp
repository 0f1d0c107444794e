// The Windows file layer, under Wine: binary bytes, the journal's appends and
// purges, and paths that are GBK text.
#include <gtest/gtest.h>
#include <windows.h>

#include <filesystem>
#include <string>

#include "base/errors.hpp"
#include "platform/file_io.hpp"
#include "store/journals.hpp"
#include "support/gbk.hpp"
#include "unit/store/journal_lines.hpp"

namespace morvik {
namespace {

using testing::Gbk;

// Gives the wide form of a GBK path, for the Win32 calls that take wide strings.
std::wstring Wide(const std::string& gbk) { return testing::FileSystemPath(gbk).wstring(); }

// Journals on 2011-01-06 at 08:30.
class JournalFilesWin32 : public JournalsTest {};

TEST_F(JournalFilesWin32, JournalsHoldTheLinuxClientsBytesWithCrLfAndNoTranslation) {
  const std::string name = Gbk("浦发银行  ");
  // Records come out byte for byte as the Linux client writes them: the GBK name unchanged, CRLF
  // line ends, and no text-mode translation.
  journals.writeInfo("600000", name, "2011-01-06 09:31:00 ", "10.2", "1StockInfo.txt");
  journals.writeDate("2011-01-06", "hold half", "1StockDate.txt");
  EXPECT_EQ(folder.Read("1StockInfo.txt"), "600000*" + name + "*2011-01-06 09:31:00 *10.2\r\n");
  EXPECT_EQ(folder.Read("1StockDate.txt"), "2011-01-06*hold half\r\n");

  // Lone LFs and a Ctrl-Z stay as they are, in both directions.
  const std::string raw = std::string("a\nb\r\n\x1A\r\r\n", 9);
  // The nine bytes pass unchanged through an atomic replace and a whole-file read.
  ReplaceFileAtomically(folder.PathOf("raw"), raw, {.newFileMode = 0600});
  EXPECT_EQ(folder.Read("raw"), raw);
  EXPECT_EQ(ReadWholeFile(folder.PathOf("raw")), raw);

  // At 08:30 on 2011-01-06 the purge keeps the 09:31 pick as it was.
  journals.DeleteInfo("1StockInfo.txt");
  EXPECT_EQ(folder.Read("1StockInfo.txt"), "600000*" + name + "*2011-01-06 09:31:00 *10.2\r\n");
}

TEST_F(JournalFilesWin32, AnAppendAfterATornLastLineStartsANewLine) {
  const struct {
    std::string before;
    std::string after;
  } cases[] = {
      {"", "x\r\n"},
      {"a\r\n", "a\r\nx\r\n"},
      {"a", "a\r\nx\r\n"},
      {"a\r", "a\rx\r\n"},
  };
  // A file that ends without a line end gets CRLF before the new record; one that ends in a lone
  // CR gets nothing added; a missing file is created.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.before);
    folder.Write("j", c.before);
    // Deleting the file makes the empty case a missing file rather than an empty one.
    if (c.before.empty()) ::DeleteFileW(Wide(folder.PathOf("j")).c_str());
    AppendToFile(folder.PathOf("j"), "x\r\n");
    EXPECT_EQ(folder.Read("j"), c.after);
  }
}

TEST_F(JournalFilesWin32, APurgeThatCannotReplaceTheJournalLeavesItWhole) {
  const std::string old = PickLine("2011-01-06 10:00:00") + PickLine("2011-01-01 10:00:00");
  folder.Write("1StockInfo.txt", old);
  {
    // Another program holds the journal open and lets nobody replace it.
    HANDLE holder = ::CreateFileW(Wide(folder.PathOf("1StockInfo.txt")).c_str(), GENERIC_READ,
                                  FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
    ASSERT_NE(holder, INVALID_HANDLE_VALUE);
    // Because the holder grants only read sharing, the purge cannot replace the journal and must
    // throw.
    EXPECT_THROW(journals.DeleteInfo("1StockInfo.txt"), EInOutError);
    ::CloseHandle(holder);
  }
  EXPECT_EQ(folder.Read("1StockInfo.txt"), old);
  EXPECT_EQ(folder.EntryCount(), 1u);  // no temporary file left behind

  // Once the handle is closed, the same purge succeeds.
  journals.DeleteInfo("1StockInfo.txt");
  EXPECT_EQ(folder.Read("1StockInfo.txt"), PickLine("2011-01-06 10:00:00"));
}

TEST_F(JournalFilesWin32, AReadOnlyFileIsNeitherAppendedToNorReplaced) {
  folder.Write("ro", "kept\r\n");
  // The read-only attribute makes both the append and the replace throw, without touching the file
  // or leaving a new one.
  ASSERT_TRUE(::SetFileAttributesW(Wide(folder.PathOf("ro")).c_str(), FILE_ATTRIBUTE_READONLY));
  EXPECT_THROW(AppendToFile(folder.PathOf("ro"), "x\r\n"), EInOutError);
  EXPECT_THROW(ReplaceFileAtomically(folder.PathOf("ro"), "new"), EInOutError);
  EXPECT_EQ(folder.Read("ro"), "kept\r\n");
  EXPECT_EQ(folder.EntryCount(), 1u);
  ::SetFileAttributesW(Wide(folder.PathOf("ro")).c_str(), FILE_ATTRIBUTE_NORMAL);
}

// Reads of a missing file, or of a file in a missing folder, give nullopt, while replacing a
// missing file and appending into a missing folder both throw, and nothing is created.
TEST_F(JournalFilesWin32, MissingFilesAndFolders) {
  EXPECT_FALSE(FileExists(folder.PathOf("none")));
  EXPECT_FALSE(FileExists(folder.Path()));  // a folder is no file
  EXPECT_EQ(ReadWholeFile(folder.PathOf("none")), std::nullopt);
  EXPECT_EQ(ReadWholeFile(folder.PathOf("gone\\none")), std::nullopt);
  EXPECT_THROW(ReplaceFileAtomically(folder.PathOf("none"), "x"), EInOutError);
  EXPECT_THROW(AppendToFile(folder.PathOf("gone\\none"), "x"), EInOutError);
  EXPECT_EQ(folder.EntryCount(), 0u);
}

TEST_F(JournalFilesWin32, AFolderNamedInChineseHoldsJournalsWithGbkNames) {
  // The folder name is GBK text with a blank in it.
  const std::string chinese = folder.Path() + Gbk("选股器 数据");
  ASSERT_TRUE(::CreateDirectoryW(Wide(chinese).c_str(), nullptr));
  journals.SetFolder(chinese + "\\");
  // "乗" ends in the byte of a backslash, which is no separator inside it.
  const std::string name = Gbk("乗") + "StockInfo.txt";
  journals.writeInfo("600001", "ABCDEFGH  ", "2011-01-06 10:00:00 ", "12.50", name);
  journals.writeInfo("600001", "ABCDEFGH  ", "2011-01-01 10:00:00 ", "12.50", name);
  // The purge drops the 2011-01-01 pick; the file is then found under its wide name, and through
  // FileExists and ReadWholeFile with the GBK path.
  journals.DeleteInfo(name);

  const std::wstring onDisk = Wide(chinese) + L"\\" + Wide(name);
  EXPECT_NE(::GetFileAttributesW(onDisk.c_str()), INVALID_FILE_ATTRIBUTES);
  EXPECT_TRUE(FileExists(chinese + "\\" + name));
  EXPECT_EQ(ReadWholeFile(chinese + "\\" + name), PickLine("2011-01-06 10:00:00"));
}

TEST_F(JournalFilesWin32, PathsThatLeadOutOfTheFolderAreRefused) {
  std::filesystem::create_directory(testing::FileSystemPath(folder.PathOf("app")));
  folder.Write("outside", "kept\r\n");
  // Parent steps with either separator, a drive-relative path and a name with a colon are refused
  // by all four calls, and FileExists reports false for each.
  for (const std::string name :
       {"..\\outside", "../outside", "x\\..\\..\\outside", "D:outside", "j:stream"}) {
    SCOPED_TRACE(name);
    const std::string path = folder.PathOf("app\\") + name;
    EXPECT_FALSE(FileExists(path));
    EXPECT_THROW(ReadWholeFile(path), EInOutError);
    EXPECT_THROW(AppendToFile(path, "x\r\n"), EInOutError);
    EXPECT_THROW(ReplaceFileAtomically(path, "x\r\n", {.newFileMode = 0600}), EInOutError);
  }
  // Nothing outside app changes, and app stays empty.
  EXPECT_EQ(folder.Read("outside"), "kept\r\n");
  EXPECT_EQ(folder.EntryCount("app"), 0u);
}

}  // namespace
}  // namespace morvik
