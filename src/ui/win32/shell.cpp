/*
 * Builds the program from its parts and sends window events to the core. The constructor makes the
 * application window, the main window, the message boxes and three timers, then the core over
 * them. It wires the window's events to core handlers, most through RunHandler, so an error is
 * reported and the program goes on. Create must follow construction, because the sign-in exchange
 * it builds needs the core's content and session; ShowFirst comes after Create.
 */
#include "ui/win32/shell.hpp"

namespace morvik::ui {

namespace {
enum TimerId : UINT_PTR { kReInfoTimer = 1, kDateTimer, kTimeShowTimer };
}

// The timer lambdas read core_ only when a timer fires. core_ is made in the body, after every
// member it takes a reference to.
Shell::Shell(ShellPorts ports, std::string programFolder)
    : ports_(ports),
      window_(std::make_unique<TFrmTavrel>(application_)),
      messages_(window_->Handle()),
      reInfo_(window_->Handle(), kReInfoTimer, kReInfoIntervalMs, [this] { core_->TimReInfoTimer(); }),
      date_(window_->Handle(), kDateTimer, kDateIntervalMs, [this] { core_->TimDateTimer(); }),
      timeShow_(window_->Handle(), kTimeShowTimer, kTimeShowIntervalMs, [this] { core_->TimeShowTimer(); }) {
  ports_.player.SetNotifyWindow(window_->Handle());
  core_ = std::make_unique<Tavrel>(TavrelPorts{*window_, messages_, ports_.clock, ports_.socket, reInfo_,
                                               date_, timeShow_, *window_, ports_.player, ports_.sleeper},
                                   std::move(programFolder));
  window_->SetEvents(TFrmTavrel::Events{
      .minimiseClicked = [this] { RunHandler([this] { core_->application().Minimize(); }); },
      .trayMouse = [this](TrayMouse message) { core_->application().WMIconNotify(message); },
      .activated = [this] { RunHandler([this] { core_->FormActivate(); }); },
      .closed = [] { PostQuitMessage(0); },
      .timer =
          [this](UINT_PTR id) {
            // A timer number that matches none of the three is dropped.
            for (WindowTimer* timer : {&reInfo_, &date_, &timeShow_}) {
              if (timer->Id() == id) timer->Fire();
            }
          },
  });
  // Minimised or restored from the taskbar, the window goes to the tray and
  // back like from its own button and its icon.
  application_.SetEvents(ApplicationWindow::Events{
      .minimised = [this] { RunHandler([this] { core_->application().DesktopMinimized(); }); },
      .restored = [this] { RunHandler([this] { core_->application().DesktopRestored(); }); },
      .closeRequested = [this] { PostMessageW(window_->Handle(), WM_CLOSE, 0, 0); },
  });
}

// Members go in reverse order: the sign-in exchange, the dialog and the core before the timers,
// whose destructors stop them, and the timers before the main window they belong to.
Shell::~Shell() = default;

void Shell::Create() {
  RunHandler([this] { core_->FormCreate(); });
  dialog_ = std::make_unique<TFrmSLogin>(application_.Handle());
  login_ = std::make_unique<LoginExchange>(*dialog_, messages_, ports_.socket, core_->content(),
                                           core_->session(), core_->SettingsPath());
  dialog_->SetEvents(TFrmSLogin::Events{
      .signInClicked = [this] { RunHandler([this] { login_->SpeedButton1Click(); }); },
      .cancelClicked = [this] { RunHandler([this] { login_->SpeedButton3Click(); }); },
      .activated = [this] { RunHandler([this] { login_->FormActivate(); }); },
  });
}

bool Shell::ShowFirst() {
  // The taskbar entry is the application window's, from the sign-in on.
  ShowWindow(application_.Handle(), SW_SHOWNOACTIVATE);
  RunHandler([this] { core_->FormShowBeforeSignIn(); });
  dialog_->ShowModal();
  bool signedIn = false;
  // If the handler throws, signedIn stays false and the program ends as if the sign-in had failed.
  RunHandler([this, &signedIn] { signedIn = core_->FormShowAfterSignIn(dialog_->Tag()); });
  if (!signedIn) return false;
  window_->ShowCentred();
  return true;
}

}  // namespace morvik::ui
