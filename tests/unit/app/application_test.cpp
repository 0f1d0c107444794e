/*
 * Drives Application against a fake desktop window that records each call by name, and checks the
 * order of those calls. The minimise hook decides whether a minimise also adds a tray icon and
 * hides the taskbar entry. Minimise and Restore are guarded by the minimised state, so repeats do
 * nothing, while ShowRestored acts whatever the state. Tray notifications restore only on a
 * left-button press and absorb desktop errors, and changes the desktop reports, including echoes
 * of the application's own calls, follow the same rules.
 */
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
  // One minimise makes three desktop calls in this order; the second adds none.
  EXPECT_EQ(desktop.events, (Events{"MinimizeWindow", "AddTrayIcon", "HideTaskbarEntry"}));
  EXPECT_TRUE(application.Minimized());

  desktop.events.clear();
  application.Restore();
  application.Restore();
  // Only the first restore reaches the desktop.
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
  // ShowRestored while not minimised still reaches the desktop, unlike Restore.
  application.ShowRestored();
  application.InstallMinimizeHook();
  application.Minimize();
  application.ShowRestored();
  EXPECT_EQ(desktop.events,
            (Events{"ShowRestored", "MinimizeWindow", "AddTrayIcon", "HideTaskbarEntry", "ShowRestored"}));
  EXPECT_FALSE(application.Minimized());
}

TEST(Application, OnlyALeftButtonPressOnTheIconRestoresAndItsErrorsAreSwallowed) {
  // A desktop whose restore records the call and then throws.
  struct FailingDesktop : testing::FakeDesktopWindow {
    void ShowRestored() override {
      FakeDesktopWindow::ShowRestored();
      throw Exception("no display");
    }
  } desktop;
  Application application(desktop);
  application.InstallMinimizeHook();
  application.Minimize();
  desktop.events.clear();

  // Any tray input but a left-button press is ignored.
  application.WMIconNotify(TrayMouse::Other);
  EXPECT_TRUE(desktop.events.empty());
  EXPECT_NO_THROW(application.WMIconNotify(TrayMouse::LeftButtonDown));
  EXPECT_EQ(desktop.events, (Events{"ShowRestored"}));
  // The state is no longer minimised even though the desktop threw.
  EXPECT_FALSE(application.Minimized());
}

TEST(Application, TheDesktopsOwnMinimiseAndRestoreFollowTheApplicationsRules) {
  // The shell reports every state change of the window, the ones the rules
  // asked for as well; those come back as echoes and must change nothing.
  struct EchoingDesktop : testing::FakeDesktopWindow {
    void MinimizeWindow() override {
      FakeDesktopWindow::MinimizeWindow();
      application->DesktopMinimized();
    }
    void ShowRestored() override {
      FakeDesktopWindow::ShowRestored();
      application->DesktopRestored();
    }
    Application* application = nullptr;
  } desktop;
  Application application(desktop);
  desktop.application = &application;
  application.InstallMinimizeHook();

  application.DesktopRestored();   // not minimised: nothing
  application.DesktopMinimized();  // from the taskbar: to the tray like the button
  EXPECT_EQ(desktop.events, (Events{"MinimizeWindow", "AddTrayIcon", "HideTaskbarEntry"}));
  // Trace: this minimise report comes while already minimised, so it adds nothing; the restore
  // report then gives one ShowRestored, whose echo finds the window no longer minimised.
  application.DesktopMinimized();
  application.DesktopRestored();
  application.ShowRestored();  // the timed return
  application.Minimize();
  EXPECT_EQ(desktop.events, (Events{"MinimizeWindow", "AddTrayIcon", "HideTaskbarEntry", "ShowRestored",
                                    "ShowRestored", "MinimizeWindow", "AddTrayIcon", "HideTaskbarEntry"}));
}

TEST(Timer, SwitchingOnARunningTimerDoesNotRestartItsCount) {
  testing::FakeTimer timer;
  timer.SetEnabled(false);  // already off: nothing to stop
  timer.SetEnabled(true);
  timer.SetEnabled(true);
  // Two switch-ons while it is running count as a single start.
  EXPECT_EQ(timer.starts, 1);
  timer.SetEnabled(false);
  EXPECT_FALSE(timer.Enabled());
  timer.SetEnabled(true);
  EXPECT_EQ(timer.starts, 2);
  EXPECT_TRUE(timer.Enabled());
}

}  // namespace
}  // namespace morvik
