// The main window's trip to the tray and back while another window takes the
// focus, as on_top_check.sh watches it under a window manager: shown, sent to
// the tray (Onmin's steps), an ordinary window activated, then the restore.
// Prints each step as it is done and ends a while after the restore.
#include <QApplication>
#include <QTimer>
#include <cstdio>

#include "ui/qt/UnTavrel.hpp"

namespace {
void Step(const char* what) {
  std::printf("%s\n", what);
  std::fflush(stdout);
}
}  // namespace

int main(int argc, char** argv) {
  QApplication application(argc, argv);
  morvik::ui::TFrmTavrel window;
  QWidget ordinary;
  ordinary.setWindowTitle(QStringLiteral("ordinary"));
  ordinary.resize(900, 700);

  window.ShowCentred();
  Step("shown");
  QTimer::singleShot(1000, [&] {
    window.MinimizeWindow();
    window.AddTrayIcon();
    window.HideTaskbarEntry();
    Step("in the tray");
  });
  QTimer::singleShot(1500, [&] {
    ordinary.show();
    ordinary.raise();
    ordinary.activateWindow();
    Step("ordinary window active");
  });
  QTimer::singleShot(2000, [&] {
    window.ShowRestored();
    Step("restored");
  });
  QTimer::singleShot(5000, &application, &QApplication::quit);
  return QApplication::exec();
}
