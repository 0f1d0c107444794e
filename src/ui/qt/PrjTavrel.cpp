// The program entry: the application object, the two windows, the sign-in
// and then the message loop until the main window is closed.
#include <QApplication>

#include "platform/system_clock.hpp"
#include "platform/tcp_client_socket.hpp"
#include "ui/qt/error_report.hpp"
#include "ui/qt/pulse_sound_player.hpp"
#include "ui/qt/shell.hpp"

int main(int argc, char** argv) {
  QApplication application(argc, argv);
  QApplication::setStyle(QStringLiteral("Fusion"));
  QApplication::setApplicationName(QStringLiteral("Morvik选股器"));
  // The window spends most of its life hidden in the notification area and
  // message boxes come and go meanwhile: only closing it ends the program.
  QApplication::setQuitOnLastWindowClosed(false);

  morvik::SystemClock clock;
  morvik::TcpClientSocket socket;
  morvik::ThreadSleeper sleeper;
  morvik::ui::PulseSoundPlayer player;
  // Without its folder the program has no settings file and no journals:
  // the error is reported and the program ends rather than using some other
  // folder. A starter may pass no argv[0] at all.
  const std::string_view startedAs = argc > 0 && argv[0] != nullptr ? argv[0] : "";
  std::string programFolder;
  if (!morvik::ui::RunHandler([&] { programFolder = morvik::ExecutableFolder(startedAs); })) return 1;

  morvik::ui::Shell shell({clock, socket, sleeper, player}, programFolder);
  shell.Create();
  if (!shell.ShowFirst()) return 0;
  return QApplication::exec();
}
