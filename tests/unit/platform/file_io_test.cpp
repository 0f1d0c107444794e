#include "platform/file_io.hpp"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>

#include "base/errors.hpp"
#include "support/temp_folder.hpp"

namespace morvik {
namespace {

using testing::TempFolder;

TEST(FileIo, ReadsEveryByteAndTellsAMissingFileFromOneThatCannotBeRead) {
  TempFolder folder;
  const std::string bytes = std::string("a\0\r\n\x1A", 5) + std::string(200'000, 'z');
  folder.Write("data", bytes);
  EXPECT_EQ(ReadWholeFile(folder.PathOf("data")), bytes);
  EXPECT_EQ(ReadWholeFile(folder.PathOf("absent")), std::nullopt);
  EXPECT_THROW(ReadWholeFile(folder.Path()), EInOutError);
  EXPECT_FALSE(FileExists(folder.Path()));
  EXPECT_FALSE(FileExists(folder.PathOf("absent")));
}

TEST(FileIo, AReplacementCreatesAFileOnlyWhenGivenItsMode) {
  TempFolder folder;
  const std::string path = folder.PathOf("new");
  EXPECT_THROW(ReplaceFileAtomically(path, "x"), EInOutError);
  EXPECT_EQ(folder.EntryCount(), 0u);

  ReplaceFileAtomically(path, "x", ReplaceOptions{.newFileMode = 0640});
  struct stat info {};
  ASSERT_EQ(::stat(path.c_str(), &info), 0);
  EXPECT_EQ(info.st_mode & 07777, 0640u);
  EXPECT_EQ(folder.Read("new"), "x");
  EXPECT_THROW(ReplaceFileAtomically(folder.PathOf("absent/new"), "x", ReplaceOptions{.newFileMode = 0600}),
               EInOutError);
}

TEST(FileIo, AReplacementThroughALinkKeepsTheLinkAndTheRealFilesMode) {
  TempFolder folder;
  std::filesystem::create_directory(folder.PathOf("real"));
  const std::string real = folder.PathOf("real/file");
  const std::string link = folder.PathOf("link");
  folder.Write("real/file", "old");
  ::chmod(real.c_str(), 0604);
  std::filesystem::create_symlink(real, link);

  ReplaceFileAtomically(link, "new");

  EXPECT_TRUE(std::filesystem::is_symlink(link));
  EXPECT_EQ(folder.Read("real/file"), "new");
  struct stat info {};
  ASSERT_EQ(::stat(real.c_str(), &info), 0);
  EXPECT_EQ(info.st_mode & 07777, 0604u);
  EXPECT_EQ(folder.EntryCount("real"), 1u);
}

}  // namespace
}  // namespace morvik
