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
  std::string programFolder;
  morvik::ui::RunHandler([&programFolder, argv] { programFolder = morvik::ExecutableFolder(argv[0]); });

  morvik::ui::Shell shell({clock, socket, sleeper, player}, programFolder);
  shell.Create();
  if (!shell.ShowFirst()) return 0;
  QObject::connect(&shell.MainWindow(), &morvik::ui::TFrmTavrel::closed, &application,
                   &QCoreApplication::quit);
  return QApplication::exec();
}
