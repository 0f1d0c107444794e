/*
 * Checks IniFile against real files in a temporary folder. Reading a missing file gives empty text
 * and creates nothing. A written value stops at its first line break, so it cannot add sections or
 * keys. A write that cannot be done throws EIniFileException and leaves the folder and any old
 * file as they were.
 */
#include "platform/ini_file.hpp"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "private_profile_cases.hpp"
#include "support/temp_folder.hpp"

namespace morvik {
namespace {

using testing::kServer;
using testing::TempFolder;

TEST(IniFile, MissingFileReadsEmptyAndIsNotCreated) {
  TempFolder folder;
  const std::string path = folder.PathOf("Stocksoft.ini");
  EXPECT_EQ(IniFile(path).ReadString("ServerIp", "ip_address"), "");
  EXPECT_FALSE(folder.Has("Stocksoft.ini"));
}

TEST(IniFile, LineBreakEndsAWrittenValue) {
  TempFolder folder;
  const std::string path = folder.PathOf("Stocksoft.ini");
  IniFile file(path);
  // The value carries CR LF and a section header; reading back gives only "1" and no section B, so
  // nothing after the break becomes a line of its own.
  file.WriteString("A", "x", "1\r\n[B]\r\ny=evil");
  EXPECT_EQ(file.ReadString("A", "x"), "1");
  EXPECT_EQ(file.ReadString("B", "y"), "");
}

TEST(IniFile, FailedWriteRaisesAndLeavesOldFileWhole) {
  TempFolder folder;
  // A missing folder, a name that is a folder, and names no line can hold.
  const std::string missing = folder.PathOf("absent/Stocksoft.ini");
  EXPECT_THROW(IniFile(missing).WriteString("A", "x", "1"), EIniFileException);

  const std::string isFolder = folder.PathOf("Stocksoft.ini");
  // A folder under the file's name makes the file impossible to open, and the message names that
  // path.
  std::filesystem::create_directory(isFolder);
  try {
    IniFile(isFolder).WriteString("A", "x", "1");
    FAIL() << "no error";
  } catch (const EIniFileException& error) {
    EXPECT_EQ(error.Message(), "Unable to write to " + isFolder);
  }
  // Only that folder is present: the failed writes made neither the absent folder nor any file.
  EXPECT_EQ(folder.EntryCount(), 1u);

  const std::string path = folder.PathOf("other.ini");
  folder.Write("other.ini", kServer);
  // A section name with a line break, or a key holding '=', cannot be stored on one line, so each
  // write throws and other.ini keeps its kServer text byte for byte.
  EXPECT_THROW(IniFile(path).WriteString("A\r\n", "x", "1"), EIniFileException);
  EXPECT_THROW(IniFile(path).WriteString("A", "x=y", "1"), EIniFileException);
  EXPECT_EQ(folder.Read("other.ini"), kServer);
  EXPECT_EQ(folder.EntryCount(), 2u);  // and no temporary file left
}

}  // namespace
}  // namespace morvik
