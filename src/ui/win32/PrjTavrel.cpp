// The program entry: the application object, the two windows, the sign-in
// and then the message loop until the main window is closed.
#include <windows.h>
// After windows.h, which it needs.
#include <commctrl.h>

#include "platform/system_clock.hpp"
#include "platform/tcp_client_socket.hpp"
#include "ui/win32/shell.hpp"
#include "ui/win32/win32_ports.hpp"
#include "ui/win32/wnd.hpp"

int WINAPI wWinMain(HINSTANCE, HINSTANCE, PWSTR, int) {
  const INITCOMMONCONTROLSEX controls{sizeof controls, ICC_WIN95_CLASSES};
  InitCommonControlsEx(&controls);

  morvik::SystemClock clock;
  morvik::TcpClientSocket socket;
  morvik::ThreadSleeper sleeper;
  morvik::ui::MciSoundPlayer player;
  std::string programFolder;
  // Windows tells the program its own path; there is no argv[0] to pass.
  morvik::ui::RunHandler([&programFolder] { programFolder = morvik::ExecutableFolder({}); });

  morvik::ui::Shell shell({clock, socket, sleeper, player}, programFolder);
  shell.Create();
  if (!shell.ShowFirst()) return 0;
  morvik::ui::RunMessageLoop([] { return false; });
  return 0;
}
