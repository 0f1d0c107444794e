// The settings file through the system's private-profile functions, under
// Wine.
#include <gtest/gtest.h>
#include <windows.h>

#include <string>

#include "platform/ini_file.hpp"
#include "support/gbk.hpp"
#include "support/temp_folder.hpp"

namespace morvik {
namespace {

using testing::Gbk;
using testing::TempFolder;

// Turns a GBK path into the wide text that the W-suffixed Win32 calls below take, through the test
// support's FileSystemPath.
std::wstring Wide(const std::string& gbk) { return testing::FileSystemPath(gbk).wstring(); }

TEST(IniFileWin32, WritesAndReadsThroughTheSystem) {
  TempFolder folder;
  IniFile ini(folder.PathOf("Stocksoft.ini"));
  // Reading from a file that does not exist yet gives an empty string, not an exception.
  EXPECT_EQ(ini.ReadString("ServerIp", "ip_address"), "");
  EXPECT_FALSE(folder.Has("Stocksoft.ini"));  // a read creates nothing

  ini.WriteString("ServerIp", "ip_address", "127.0.0.1");
  ini.WriteString("ServerIp", "port", "1898");
  // Writing a key that already exists replaces its value in place, so the file keeps a single
  // ip_address line, still ahead of port.
  ini.WriteString("ServerIp", "ip_address", "10.0.0.2");
  EXPECT_EQ(folder.Read("Stocksoft.ini"), "[ServerIp]\r\nip_address=10.0.0.2\r\nport=1898\r\n");
  // Section and key names match whatever their case: "serverip" and "PORT" find what was written
  // as "ServerIp" and "port".
  EXPECT_EQ(ini.ReadString("serverip", "PORT"), "1898");

  // The system's own reading: outer quotes and blanks go.
  folder.Write("Stocksoft.ini", "[ServerIp]\r\nip_address = \"127.0.0.1\"\r\n");
  EXPECT_EQ(ini.ReadString("ServerIp", "ip_address"), "127.0.0.1");
}

TEST(IniFileWin32, ValuesStayTheBytesTheyAre) {
  TempFolder folder;
  IniFile ini(folder.PathOf("Stocksoft.ini"));
  // The value mixes ASCII with GBK bytes, and both the read and the file's bytes must equal it
  // exactly, so the value passes through with no code-page conversion either way.
  const std::string value = "4F2A" + Gbk("宝山钢铁");
  ini.WriteString("OperatorInfo", "OperId", value);
  EXPECT_EQ(ini.ReadString("OperatorInfo", "OperId"), value);
  EXPECT_EQ(folder.Read("Stocksoft.ini"), "[OperatorInfo]\r\nOperId=" + value + "\r\n");
}

TEST(IniFileWin32, AReadOnlyFileIsNotWritten) {
  TempFolder folder;
  folder.Write("Stocksoft.ini", "[TempUse]\r\nUseId=1\r\n");
  // With the read-only attribute the system's write fails, and that failure must reach the caller
  // as EIniFileException with the old value left readable.
  ASSERT_TRUE(::SetFileAttributesW(Wide(folder.PathOf("Stocksoft.ini")).c_str(), FILE_ATTRIBUTE_READONLY));
  IniFile ini(folder.PathOf("Stocksoft.ini"));
  EXPECT_THROW(ini.WriteString("TempUse", "UseId", "2"), EIniFileException);
  EXPECT_EQ(ini.ReadString("TempUse", "UseId"), "1");
  ::SetFileAttributesW(Wide(folder.PathOf("Stocksoft.ini")).c_str(), FILE_ATTRIBUTE_NORMAL);
}

TEST(IniFileWin32, WorksInAFolderNamedInChineseWhateverTheAnsiCodePage) {
  TempFolder folder;
  // The folder name is GBK text, and IniFile is given it as such; the check below looks for the
  // file through the wide name.
  const std::string chinese = folder.Path() + Gbk("选股器");
  ASSERT_TRUE(::CreateDirectoryW(Wide(chinese).c_str(), nullptr));
  IniFile ini(chinese + "\\Stocksoft.ini");
  ini.WriteString("ServerIp", "ip_address", "127.0.0.1");
  EXPECT_EQ(ini.ReadString("ServerIp", "ip_address"), "127.0.0.1");
  EXPECT_NE(::GetFileAttributesW((Wide(chinese) + L"\\Stocksoft.ini").c_str()), INVALID_FILE_ATTRIBUTES);
}

}  // namespace
}  // namespace morvik
