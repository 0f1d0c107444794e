// The application object's rules for minimising to the notification area and
// restoring from it.
#pragma once

#include "ports/ports.hpp"

namespace morvik {

class Application {
 public:
  explicit Application(DesktopWindow& desktop) : desktop_(desktop) {}

  // Installs Onmin as the minimise hook (done at window creation).
  void InstallMinimizeHook() { hookInstalled_ = true; }

  // Does nothing when already minimised; otherwise minimises and runs Onmin.
  void Minimize();
  // Does nothing unless minimised; otherwise shows the window again.
  void Restore();
  // The timed return: shows the window again whatever its state.
  void ShowRestored();

  // WMIconNotify: a press of the left button on the notification-area icon
  // restores; any other mouse message on it does nothing. An error raised
  // while restoring is swallowed.
  void WMIconNotify(TrayMouse message);

  // The desktop itself (a window manager, a taskbar button) minimised or
  // restored the window. The shell reports every such change, those that
  // the rules asked for as well: the application's own state tells them
  // apart. A minimise goes to the notification area like the minimise
  // button's; a restore is the application's restore.
  void DesktopMinimized() { Minimize(); }
  void DesktopRestored() { Restore(); }
  bool Minimized() const { return minimized_; }

 private:
  // After every minimise: the tray icon (added once, kept), no taskbar entry.
  void Onmin();

  DesktopWindow& desktop_;
  bool hookInstalled_ = false;
  bool minimized_ = false;
};

}  // namespace morvik
