/*
 * Builds the main window, the core and its three timers. It wires the window's signals to the
 * core, each inside RunHandler except the tray message, and quits the event loop when the window
 * closes. Create must run before ShowFirst. Create runs the core's FormCreate and then builds the
 * sign-in dialog and its exchange. ShowFirst runs the sign-in modally and shows the main window
 * only after a sign-in.
 */
#include "ui/qt/shell.hpp"

#include <QCoreApplication>

#include "ui/qt/error_report.hpp"

namespace morvik::ui {

Shell::Shell(ShellPorts ports, std::string programFolder)
    : ports_(ports),
      window_(std::make_unique<TFrmTavrel>()),
      messages_(ports.messages != nullptr ? *ports.messages : qtMessages_),
      reInfo_(kReInfoIntervalMs, [this] { core_->TimReInfoTimer(); }),
      date_(kDateIntervalMs, [this] { core_->TimDateTimer(); }),
      timeShow_(kTimeShowIntervalMs, [this] { core_->TimeShowTimer(); }) {
  // Boxes raised from here on can be owned by the main window.
  SetMainWindowOfBoxes(window_.get());
  // The window is passed twice, once as the core's view and once as its desktop window.
  core_ = std::make_unique<Tavrel>(TavrelPorts{*window_, messages_, ports_.clock, ports_.socket, reInfo_,
                                               date_, timeShow_, *window_, ports_.player, ports_.sleeper},
                                   std::move(programFolder));
  QObject::connect(window_.get(), &TFrmTavrel::minimiseClicked,
                   [this] { RunHandler([this] { core_->application().Minimize(); }); });
  QObject::connect(window_.get(), &TFrmTavrel::trayMessage,
                   [this](TrayMouse message) { core_->application().WMIconNotify(message); });
  QObject::connect(window_.get(), &TFrmTavrel::minimisedByDesktop,
                   [this] { RunHandler([this] { core_->application().DesktopMinimized(); }); });
  QObject::connect(window_.get(), &TFrmTavrel::restoredByDesktop,
                   [this] { RunHandler([this] { core_->application().DesktopRestored(); }); });
  QObject::connect(window_.get(), &TFrmTavrel::activated,
                   [this] { RunHandler([this] { core_->FormActivate(); }); });
  // Closing the main window ("退出" or otherwise) ends the message loop, and
  // with it the program; the tray icon goes with the window.
  QObject::connect(window_.get(), &TFrmTavrel::closed, QCoreApplication::instance(), &QCoreApplication::quit);
}

Shell::~Shell() = default;

void Shell::Create() {
  RunHandler([this] { core_->FormCreate(); });
  dialog_ = std::make_unique<TFrmSLogin>();
  // Built after FormCreate, on the core's content, session and settings path.
  login_ = std::make_unique<LoginExchange>(*dialog_, messages_, ports_.socket, core_->content(),
                                           core_->session(), core_->SettingsPath());
  QObject::connect(dialog_.get(), &TFrmSLogin::activated,
                   [this] { RunHandler([this] { login_->FormActivate(); }); });
  QObject::connect(dialog_.get(), &TFrmSLogin::signInClicked,
                   [this] { RunHandler([this] { login_->SpeedButton1Click(); }); });
  QObject::connect(dialog_.get(), &TFrmSLogin::cancelClicked,
                   [this] { RunHandler([this] { login_->SpeedButton3Click(); }); });
}

bool Shell::ShowFirst() {
  RunHandler([this] { core_->FormShowBeforeSignIn(); });
  // Blocks until the dialog closes; its Tag carries the outcome into FormShowAfterSignIn.
  dialog_->ShowModal();
  bool signedIn = false;
  // If the handler throws, signedIn stays false, so an error counts as not signed in.
  RunHandler([this, &signedIn] { signedIn = core_->FormShowAfterSignIn(dialog_->Tag()); });
  if (!signedIn) return false;
  window_->ShowCentred();
  return true;
}

}  // namespace morvik::ui
