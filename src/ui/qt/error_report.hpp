// The default error report: what the event loop shows for an error that a
// handler let through, before it goes on with the next event.
#pragma once

#include <functional>
#include <string_view>

namespace morvik::ui {

// A modal box with the error's text (full stop added as ErrorReportText
// decides), the application's title, an error icon and OK.
void ShowErrorReport(std::string_view message);

// Every call from Qt into the core goes through here: an escaping error is
// reported and the program goes on. Returns whether the call finished.
bool RunHandler(const std::function<void()>& handler);

}  // namespace morvik::ui
