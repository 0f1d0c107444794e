#include <gtest/gtest.h>
#include <windows.h>

#include <filesystem>
#include <string>

#include "base/errors.hpp"
#include "platform/system_clock.hpp"
#include "support/gbk.hpp"
#include "support/temp_folder.hpp"

namespace morvik {
namespace {

TEST(ExecutableFolderWin32, IsTheProgramsFolderEndingInOneBackslash) {
  wchar_t path[MAX_PATH];
  const DWORD length = ::GetModuleFileNameW(nullptr, path, MAX_PATH);
  ASSERT_GT(length, 0u);
  std::wstring folder(path, length);
  folder.resize(folder.find_last_of(L'\\') + 1);

  const std::string found = ExecutableFolder("ignored");
  ASSERT_GE(found.size(), 2u);
  EXPECT_EQ(found.back(), '\\');
  EXPECT_NE(found[found.size() - 2], '\\');
  EXPECT_EQ(found, testing::PathText(folder));
}

// The same test, run by a copy of this program in a folder named in Chinese.
TEST(ExecutableFolderWin32, IsTheGbkTextOfAFolderNamedInChinese) {
  wchar_t self[MAX_PATH];
  ASSERT_GT(::GetModuleFileNameW(nullptr, self, MAX_PATH), 0u);
  testing::TempFolder folder;
  const std::filesystem::path chinese = testing::FileSystemPath(folder.Path() + testing::Gbk("选股器"));
  std::filesystem::create_directory(chinese);
  const std::filesystem::path copy = chinese / L"probe.exe";
  ASSERT_TRUE(::CopyFileW(self, copy.c_str(), TRUE));

  std::wstring commandLine =
      L"\"" + copy.wstring() +
      L"\" --gtest_filter=ExecutableFolderWin32.IsTheProgramsFolderEndingInOneBackslash";
  STARTUPINFOW startup{};
  startup.cb = sizeof startup;
  PROCESS_INFORMATION process{};
  ASSERT_TRUE(::CreateProcessW(copy.c_str(), commandLine.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr,
                               &startup, &process));
  ::WaitForSingleObject(process.hProcess, 60000);
  DWORD exitCode = 1;
  ::GetExitCodeProcess(process.hProcess, &exitCode);
  ::CloseHandle(process.hThread);
  ::CloseHandle(process.hProcess);
  EXPECT_EQ(exitCode, 0u);
}

TEST(SystemClockWin32, ReadsTheLocalTimeAndIgnoresARefusedSetting) {
  SystemClock clock;
  SYSTEMTIME before{};
  ::GetLocalTime(&before);
  const DateTime now = clock.LocalNow();
  EXPECT_EQ(now.year, before.wYear);
  EXPECT_TRUE(IsValidDateTime(now));

  // Years away from now: the system refuses (Wine always does; Windows
  // without the right to), and the refusal is no error.
  EXPECT_NO_THROW(clock.SetSystemTimeUtc({before.wYear + 5, 1, 1, 0, 0, 0, 0}));
  EXPECT_NO_THROW(clock.SetSystemTimeUtc({2011, 2, 30, 0, 0, 0, 0}));  // no such day: not even asked
  EXPECT_EQ(clock.LocalNow().year, before.wYear);
}

}  // namespace
}  // namespace morvik
