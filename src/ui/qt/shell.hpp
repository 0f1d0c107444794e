// The program as a whole: the two windows, the Qt ports, and the core that
// they forward every event to. The program entry builds one from the real
// operating system; tests build one from fakes.
#pragma once

#include <memory>
#include <string>

#include "app/tavrel.hpp"
#include "link/login.hpp"
#include "ports/ports.hpp"
#include "ui/qt/UnSLogin.hpp"
#include "ui/qt/UnTavrel.hpp"
#include "ui/qt/qt_ports.hpp"

namespace morvik::ui {

struct ShellPorts {
  Clock& clock;
  ClientSocket& socket;
  Sleeper& sleeper;
  SoundPlayer& player;
  MessageBoxes* messages = nullptr;  // Qt's message boxes when none is given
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
  TFrmSLogin& LoginDialog() { return *dialog_; }
  Tavrel& Core() { return *core_; }
  LoginExchange& Login() { return *login_; }
  QtTimer& TimReInfo() { return reInfo_; }
  QtTimer& TimDate() { return date_; }
  QtTimer& TimeShow() { return timeShow_; }

 private:
  ShellPorts ports_;
  std::unique_ptr<TFrmTavrel> window_;
  QtMessageBoxes qtMessages_;
  MessageBoxes& messages_;
  QtTimer reInfo_;
  QtTimer date_;
  QtTimer timeShow_;
  std::unique_ptr<Tavrel> core_;
  std::unique_ptr<TFrmSLogin> dialog_;
  std::unique_ptr<LoginExchange> login_;
};

}  // namespace morvik::ui
