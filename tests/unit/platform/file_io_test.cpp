#include "platform/file_io.hpp"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>

#include "base/errors.hpp"
#include "temp_folder.hpp"

namespace morvik {
namespace {

using testing::TempFolder;

std::size_t EntryCount(const TempFolder& folder) {
  return static_cast<std::size_t>(std::distance(std::filesystem::directory_iterator(folder.Path()), {}));
}

TEST(FileIo, ReadsEveryByteAndTellsAMissingFileFromOneThatCannotBeRead) {
  TempFolder folder;
  const std::string bytes = std::string("a\0\r\n\x1A", 5) + std::string(200'000, 'z');
  TempFolder::Write(folder.File("data"), bytes);
  EXPECT_EQ(ReadWholeFile(folder.File("data")), bytes);
  EXPECT_EQ(ReadWholeFile(folder.File("absent")), std::nullopt);
  EXPECT_THROW(ReadWholeFile(folder.Path().string()), EInOutError);
  EXPECT_FALSE(FileExists(folder.Path().string()));
  EXPECT_FALSE(FileExists(folder.File("absent")));
}

TEST(FileIo, AReplacementCreatesAFileOnlyWhenGivenItsMode) {
  TempFolder folder;
  const std::string path = folder.File("new");
  EXPECT_THROW(ReplaceFileAtomically(path, "x"), EInOutError);
  EXPECT_EQ(EntryCount(folder), 0u);

  ReplaceFileAtomically(path, "x", ReplaceOptions{.newFileMode = 0640});
  struct stat info {};
  ASSERT_EQ(::stat(path.c_str(), &info), 0);
  EXPECT_EQ(info.st_mode & 07777, 0640u);
  EXPECT_EQ(TempFolder::Read(path), "x");
  EXPECT_THROW(ReplaceFileAtomically(folder.File("absent/new"), "x", ReplaceOptions{.newFileMode = 0600}),
               EInOutError);
}

TEST(FileIo, AReplacementThroughALinkKeepsTheLinkAndTheRealFilesMode) {
  TempFolder folder;
  std::filesystem::create_directory(folder.File("real"));
  const std::string real = folder.File("real/file");
  const std::string link = folder.File("link");
  TempFolder::Write(real, "old");
  ::chmod(real.c_str(), 0604);
  std::filesystem::create_symlink(real, link);

  ReplaceFileAtomically(link, "new");

  EXPECT_TRUE(std::filesystem::is_symlink(link));
  EXPECT_EQ(TempFolder::Read(real), "new");
  struct stat info {};
  ASSERT_EQ(::stat(real.c_str(), &info), 0);
  EXPECT_EQ(info.st_mode & 07777, 0604u);
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder.File("real")), {}), 1);
}

}  // namespace
}  // namespace morvik
