// The file operations where POSIX details decide: permission bits, links,
// inodes, a file size limit, and a run as an ordinary user.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>

#include "base/errors.hpp"
#include "platform/file_io.hpp"
#include "support/restricted_process.hpp"
#include "support/temp_folder.hpp"

namespace morvik {
namespace {

using testing::FileSizeLimit;
using testing::Outcome;
using testing::ReadOnlyFolder;
using testing::RunAsOrdinaryUser;
using testing::TempFolder;
using testing::TheOrdinaryUser;

// Returns 0 when stat fails. The tests compare inodes to tell a file rewritten in place from one
// replaced by a new file.
ino_t InodeOf(const std::string& path) {
  struct stat info {};
  return ::stat(path.c_str(), &info) == 0 ? info.st_ino : 0;
}

TEST(FileIo, AReplacementCreatesAFileOnlyWhenGivenItsMode) {
  TempFolder folder;
  const std::string path = folder.PathOf("new");
  // Without newFileMode a replacement will not create the file; it throws and leaves the folder
  // empty.
  EXPECT_THROW(ReplaceFileAtomically(path, "x"), EInOutError);
  EXPECT_EQ(folder.EntryCount(), 0u);

  ReplaceFileAtomically(path, "x", ReplaceOptions{.newFileMode = 0640});
  struct stat info {};
  ASSERT_EQ(::stat(path.c_str(), &info), 0);
  // The 07777 mask keeps the permission bits and the set-id and sticky bits, so the new file must
  // have exactly 0640.
  EXPECT_EQ(info.st_mode & 07777, 0640u);
  EXPECT_EQ(folder.Read("new"), "x");
  // A mode does not help when the parent folder is missing.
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

  // The target file sits behind a symbolic link.
  ReplaceFileAtomically(link, "new");

  EXPECT_TRUE(std::filesystem::is_symlink(link));
  EXPECT_EQ(folder.Read("real/file"), "new");
  struct stat info {};
  ASSERT_EQ(::stat(real.c_str(), &info), 0);
  EXPECT_EQ(info.st_mode & 07777, 0604u);
  // The link is still a link, and the target has the new text and its 0604 mode. A single entry in
  // "real" means no temporary file was left beside the target.
  EXPECT_EQ(folder.EntryCount("real"), 1u);
}

TEST(FileIo, AnAppendThatDoesNotFitLeavesNothingOfItBehind) {
  // Limits that stop the line end before the record, and the record itself.
  for (const std::string before : {"a\r\n", "torn"}) {
    for (const rlim_t room : {1, 2, 10}) {
      TempFolder folder;
      folder.Write("journal", before);
      const std::string path = folder.PathOf("journal");
      {
        // The limit is scoped so that it is lifted before the file is read back.
        FileSizeLimit limit(before.size() + room);
        EXPECT_THROW(AppendToFile(path, "600001*ABCDEFGH  *2011-01-06 09:31:00 *12.50\r\n"), EInOutError);
      }
      // Whatever the cut, the file is back to its old bytes.
      EXPECT_EQ(folder.Read("journal"), before) << room;
    }
  }
  // A device that is always full: nothing to cut back, the error told.
  EXPECT_THROW(AppendToFile("/dev/full", "r\r\n"), EInOutError);
}

TEST(FileIo, AFileWithoutWritePermissionIsNeitherAppendedToNorReplaced) {
  struct Case {
    bool asOrdinaryUser;
    mode_t mode;
    bool ownedByTheUser;
  };
  // No write bit binds every process; a file of somebody else's binds the
  // ordinary user even where the folder would let it be replaced.
  for (const Case& c :
       {Case{false, 0444, true}, Case{false, 0500, true}, Case{true, 0444, true}, Case{true, 0644, false}}) {
    SCOPED_TRACE(::testing::Message() << (c.asOrdinaryUser ? "ordinary user, mode " : "this process, mode ")
                                      << std::oct << c.mode);
    // Only a privileged process can give the file to someone else, so that case is skipped
    // otherwise.
    if (!c.ownedByTheUser && ::geteuid() != 0) continue;  // only a privileged test has another's file
    TempFolder folder;
    folder.Write("file", "old\r\n");
    const std::string path = folder.PathOf("file");
    if (c.asOrdinaryUser) {
      const auto user = TheOrdinaryUser();
      // The ordinary user owns the folder, so the folder itself would allow a new file to be put
      // in place of the old one.
      ASSERT_EQ(::chown(folder.Path().c_str(), user.uid, user.gid), 0);
      if (c.ownedByTheUser) {
        ASSERT_EQ(::chown(path.c_str(), user.uid, user.gid), 0);
      }
    }
    ASSERT_EQ(::chmod(path.c_str(), c.mode), 0);
    const ino_t inode = InodeOf(path);
    // The unary + turns each captureless lambda into a plain function pointer, so both fit one
    // initializer_list type.
    const auto attempts = {
        +[](const std::string& file) { AppendToFile(file, "new\r\n"); },
        +[](const std::string& file) { ReplaceFileAtomically(file, "new\r\n"); },
    };
    for (const auto attempt : attempts) {
      if (c.asOrdinaryUser) {
        // Runs in a separate process as the ordinary user and expects that process to raise.
        EXPECT_EQ(RunAsOrdinaryUser([&] { attempt(path); }), Outcome::kRaised);
      } else {
        EXPECT_THROW(attempt(path), EInOutError);
      }
    }
    EXPECT_EQ(folder.Read("file"), "old\r\n");
    // The same inode and a single entry show that the file was neither replaced nor joined by a
    // temporary file.
    EXPECT_EQ(InodeOf(path), inode);
    EXPECT_EQ(folder.EntryCount(), 1u);
  }
}

TEST(FileIo, AReplacementInAFolderThatTakesNoNewFileRewritesTheFileInPlace) {
  // The empty, shorter and longer (5000 byte) replacements cover truncating and growing the
  // 17-byte file in place.
  for (const std::string& replacement : {std::string(), std::string("short"), std::string(5000, 'L')}) {
    TempFolder folder;
    // ReadOnlyFolder holds one file in a folder where no new file can be made, so only an in-place
    // rewrite can succeed.
    const ReadOnlyFolder app(folder, "file", "the old content\r\n");
    const ino_t inode = InodeOf(app.FilePath());
    EXPECT_EQ(RunAsOrdinaryUser([&] { ReplaceFileAtomically(app.FilePath(), replacement); }), Outcome::kDone);
    EXPECT_EQ(folder.Read("app/file"), replacement);
    EXPECT_EQ(InodeOf(app.FilePath()), inode);
    EXPECT_EQ(folder.EntryCount("app"), 1u);
  }
  // A file that is not there cannot be made there.
  TempFolder folder;
  const ReadOnlyFolder app(folder, "file", "");
  // Even with a mode, a new file cannot be made in such a folder.
  EXPECT_EQ(RunAsOrdinaryUser([&] {
              ReplaceFileAtomically(folder.PathOf("app/new"), "x", ReplaceOptions{.newFileMode = 0600});
            }),
            Outcome::kRaised);
  EXPECT_EQ(folder.EntryCount("app"), 1u);
}

TEST(FileIo, AnInPlaceRewriteThatDoesNotFitPutsTheOldBytesBack) {
  TempFolder folder;
  const std::string old = std::string(100, 'o') + "\r\n";
  const ReadOnlyFolder app(folder, "file", old);
  EXPECT_EQ(RunAsOrdinaryUser([&] {
              FileSizeLimit limit(200);
              // The 102-byte file is rewritten with 300 bytes under a 200-byte limit, so the write
              // fails partway and the old bytes must be put back.
              ReplaceFileAtomically(app.FilePath(), std::string(300, 'n'));
            }),
            Outcome::kRaised);
  EXPECT_EQ(folder.Read("app/file"), old);
}

}  // namespace
}  // namespace morvik
