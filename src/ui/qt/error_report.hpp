// The default error report: what the event loop shows for an error that a
// handler let through, before it goes on with the next event.
#pragma once

#include <QWidget>
#include <functional>
#include <string_view>

namespace morvik::ui {

// The window that the program's boxes belong to: the modal window that is up
// (the sign-in dialog), else the main window while it is on screen, else
// none. A box owned by the always-on-top main window opens above it; one
// without an owner could open under it and leave a window that ignores input.
QWidget* BoxOwner();
// Names the main window for BoxOwner; the shell does this once.
void SetMainWindowOfBoxes(QWidget* mainWindow);

// A modal box with the error's text (full stop added as ErrorReportText
// decides), the application's title, an error icon and OK, owned by
// BoxOwner().
void ShowErrorReport(std::string_view message);

// Every call from Qt into the core goes through here: an escaping error is
// reported and the program goes on. Returns whether the call finished.
bool RunHandler(const std::function<void()>& handler);

}  // namespace morvik::ui
