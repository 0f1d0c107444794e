// The program as a whole: the application window, the two windows, the
// Windows ports, and the core that they forward every event to.
#pragma once

#include <memory>
#include <string>

#include "app/tavrel.hpp"
#include "link/login.hpp"
#include "ports/ports.hpp"
#include "ui/win32/UnSLogin.hpp"
#include "ui/win32/UnTavrel.hpp"
#include "ui/win32/win32_ports.hpp"

namespace morvik::ui {

struct ShellPorts {
  Clock& clock;
  ClientSocket& socket;
  Sleeper& sleeper;
  MciSoundPlayer& player;
};

class Shell {
 public:
  // programFolder: the executable's folder, where the settings file lives.
  Shell(ShellPorts ports, std::string programFolder);
  ~Shell();
  Shell(const Shell&) = delete;
  Shell& operator=(const Shell&) = delete;

  // Creates the main window (FormCreate; an error goes to the default error
  // report) and the sign-in dialog.
  void Create();
  // The main window's first showing: the sign-in dialog, modal. False when
  // the program ends; otherwise the main window is on screen, centred.
  bool ShowFirst();

  TFrmTavrel& MainWindow() { return *window_; }
  Tavrel& Core() { return *core_; }

 private:
  ShellPorts ports_;
  ApplicationWindow application_;
  std::unique_ptr<TFrmTavrel> window_;
  Win32MessageBoxes messages_;
  WindowTimer reInfo_;
  WindowTimer date_;
  WindowTimer timeShow_;
  std::unique_ptr<Tavrel> core_;
  std::unique_ptr<TFrmSLogin> dialog_;
  std::unique_ptr<LoginExchange> login_;
};

}  // namespace morvik::ui
