#include "app/application.hpp"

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

void Application::Onmin() {
  desktop_.AddTrayIcon();
  desktop_.HideTaskbarEntry();
}

}  // namespace morvik
