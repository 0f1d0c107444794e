#include <gtest/gtest.h>
#include <windows.h>

#include <string>

#include "base/errors.hpp"
#include "platform/system_clock.hpp"

namespace morvik {
namespace {

TEST(ExecutableFolderWin32, IsTheProgramsFolderEndingInOneBackslash) {
  wchar_t path[MAX_PATH];
  const DWORD length = ::GetModuleFileNameW(nullptr, path, MAX_PATH);
  ASSERT_GT(length, 0u);
  std::wstring folder(path, length);
  folder.resize(folder.find_last_of(L'\\') + 1);

  const std::string found = ExecutableFolder("ignored");
  ASSERT_FALSE(found.empty());
  EXPECT_EQ(found.back(), '\\');
  EXPECT_NE(found[found.size() - 2], '\\');
  std::string expected(folder.begin(), folder.end());  // the build folder's name is ASCII
  EXPECT_EQ(found, expected);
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
