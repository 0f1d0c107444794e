/*
 * Tests the file reads and appends that need no special permissions. ReadWholeFile returns every
 * byte, returns nullopt for a missing file, and throws EInOutError for a path it cannot read, such
 * as a folder. AppendToFile adds CR LF first only when the file ends without '\n' or '\r', so a
 * torn last record is closed before the new one starts.
 */
#include "platform/file_io.hpp"

#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "base/errors.hpp"
#include "support/temp_folder.hpp"

namespace morvik {
namespace {

using testing::TempFolder;

TEST(FileIo, ReadsEveryByteAndTellsAMissingFileFromOneThatCannotBeRead) {
  TempFolder folder;
  // A NUL, a CR LF, a 0x1A byte and 200,000 more bytes must all come back unchanged.
  const std::string bytes = std::string("a\0\r\n\x1A", 5) + std::string(200'000, 'z');
  folder.Write("data", bytes);
  EXPECT_EQ(ReadWholeFile(folder.PathOf("data")), bytes);
  EXPECT_EQ(ReadWholeFile(folder.PathOf("absent")), std::nullopt);
  EXPECT_THROW(ReadWholeFile(folder.Path()), EInOutError);
  // FileExists is false for a folder as well as for a missing path.
  EXPECT_FALSE(FileExists(folder.Path()));
  EXPECT_FALSE(FileExists(folder.PathOf("absent")));
}

TEST(FileIo, AnAppendStartsOnANewLine) {
  struct Case {
    std::optional<std::string> before;
    std::string after;
  };
  // A missing file and an empty file both get just the record. A lone '\r' already counts as a
  // line end, so "a\r" gains no CR LF.
  for (const Case& c : {Case{std::nullopt, "r\r\n"}, Case{"", "r\r\n"}, Case{"a\r\n", "a\r\nr\r\n"},
                        Case{"a\n", "a\nr\r\n"}, Case{"a\r", "a\rr\r\n"}, Case{"a", "a\r\nr\r\n"},
                        Case{"a\r\n2011-01-06 0", "a\r\n2011-01-06 0\r\nr\r\n"}}) {
    TempFolder folder;
    if (c.before) folder.Write("journal", *c.before);
    AppendToFile(folder.PathOf("journal"), "r\r\n");
    EXPECT_EQ(folder.Read("journal"), c.after) << c.before.value_or("(no file)");
  }
}

}  // namespace
}  // namespace morvik
