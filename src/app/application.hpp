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
  bool Minimized() const { return minimized_; }

 private:
  // After every minimise: the tray icon (added once, kept), no taskbar entry.
  void Onmin();

  DesktopWindow& desktop_;
  bool hookInstalled_ = false;
  bool minimized_ = false;
};

}  // namespace morvik
