#include "app/application.hpp"

#include <gtest/gtest.h>

#include "support/fakes.hpp"

namespace morvik {
namespace {

using Events = std::vector<std::string>;

TEST(Application, MinimiseHidesToTheTrayOnceAndRestoreOnlyActsWhenMinimised) {
  testing::FakeDesktopWindow desktop;
  Application application(desktop);
  application.InstallMinimizeHook();

  application.Restore();  // not minimised: nothing
  application.Minimize();
  application.Minimize();  // already minimised: Onmin does not run again
  EXPECT_EQ(desktop.events, (Events{"MinimizeWindow", "AddTrayIcon", "HideTaskbarEntry"}));
  EXPECT_TRUE(application.Minimized());

  desktop.events.clear();
  application.Restore();
  application.Restore();
  EXPECT_EQ(desktop.events, (Events{"ShowRestored"}));
  EXPECT_FALSE(application.Minimized());
}

TEST(Application, WithoutTheHookAMinimiseKeepsTheTaskbarEntryAndAddsNoIcon) {
  testing::FakeDesktopWindow desktop;
  Application application(desktop);
  application.Minimize();
  EXPECT_EQ(desktop.events, (Events{"MinimizeWindow"}));
}

TEST(Application, TheTimedReturnShowsTheWindowWhateverItsState) {
  testing::FakeDesktopWindow desktop;
  Application application(desktop);
  application.ShowRestored();
  application.InstallMinimizeHook();
  application.Minimize();
  application.ShowRestored();
  EXPECT_EQ(desktop.events,
            (Events{"ShowRestored", "MinimizeWindow", "AddTrayIcon", "HideTaskbarEntry", "ShowRestored"}));
  EXPECT_FALSE(application.Minimized());
}

}  // namespace
}  // namespace morvik
