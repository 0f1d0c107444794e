/*
 * Keeps the minimised flag that guards the desktop calls. Minimize and Restore return early when
 * the flag already matches, so a repeated call changes nothing. ShowRestored clears the flag
 * whatever it was. Onmin adds the tray icon and hides the taskbar entry, but only once the hook is
 * installed.
 */
#include "app/application.hpp"

#include <exception>

namespace morvik {

void Application::Minimize() {
  if (minimized_) return;
  minimized_ = true;
  desktop_.MinimizeWindow();
  if (hookInstalled_) Onmin();
}

void Application::Restore() {
  if (!minimized_) return;
  ShowRestored();
}

void Application::ShowRestored() {
  minimized_ = false;
  desktop_.ShowRestored();
}

void Application::WMIconNotify(TrayMouse message) {
  if (message != TrayMouse::LeftButtonDown) return;
  try {
    Restore();
  } catch (const std::exception&) {
    // The icon's handler swallows its errors: nothing is shown.
  }
}

void Application::Onmin() {
  desktop_.AddTrayIcon();
  desktop_.HideTaskbarEntry();
}

}  // namespace morvik
