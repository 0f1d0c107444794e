// The main window's rules (TFrmTavrel) without the desktop: creation, the
// sign-in gate, the start-of-day sequence, the two server timers, the chime
// and the timed return. The Qt window owns one and forwards its events here.
#pragma once

#include <string>

#include "app/application.hpp"
#include "link/login.hpp"
#include "link/session.hpp"
#include "ports/ports.hpp"
#include "store/journals.hpp"
#include "store/main_window_content.hpp"

namespace morvik {

inline constexpr int kReInfoIntervalMs = 20000;
inline constexpr int kDateIntervalMs = 60000;
inline constexpr int kTimeShowIntervalMs = 5000;
inline constexpr std::string_view kSettingsFileName = "Stocksoft.ini";
inline constexpr std::string_view kChimeFileName = "ding.wav";

struct TavrelPorts {
  MainView& view;
  MessageBoxes& messages;
  Clock& clock;
  ClientSocket& socket;
  Timer& reInfo;    // TimReInfo, 20 000 ms
  Timer& date;      // TimDate, 60 000 ms
  Timer& timeShow;  // TimeShow, 5000 ms, one-shot
  DesktopWindow& desktop;
  SoundPlayer& player;  // MpBeep
  Sleeper& sleeper;
};

class Tavrel {
 public:
  // programFolder: the executable's folder, ending in its separator.
  Tavrel(TavrelPorts ports, std::string programFolder);

  // Empty sign-in record, SetSocket, the minimise hook, the chime player. A
  // ServerPort that is no number raises EConvertError after skipping the rest.
  void FormCreate();

  // The first showing, before the sign-in dialog: fixes the application folder.
  void FormShowBeforeSignIn();
  // The first showing, after the dialog closed with this Tag: false when the
  // program ends; otherwise both server timers are on.
  bool FormShowAfterSignIn(int tag);

  // The main window received the focus: the start-of-day sequence, the first
  // time after the sign-in only.
  void FormActivate();

  void TimReInfoTimer();
  void TimDateTimer();
  void TimeShowTimer();

  // The chime: five starts at one-second steps; any error ends it silently.
  void BeepWav();

  Application& application() { return application_; }
  Session& session() { return session_; }
  Journals& journals() { return journals_; }
  // The only way from the core to the main window's table, box and labels.
  MainWindowContent& content() { return content_; }
  const std::string& ApplicationFolder() const { return applicationFolder_; }
  std::string SettingsPath() const { return programFolder_ + std::string(kSettingsFileName); }

 private:
  class ArrivalAlerts : public Alerts {
   public:
    explicit ArrivalAlerts(Tavrel& owner) : owner_(owner) {}
    void BeepWav() override { owner_.BeepWav(); }
    void EnableTimeShow() override;

   private:
    Tavrel& owner_;
  };

  TavrelPorts ports_;
  std::string programFolder_;
  std::string applicationFolder_;
  Session session_;
  MainWindowContent content_;
  Journals journals_;
  Application application_;
  ArrivalAlerts alerts_{*this};
  bool signedIn_ = false;
  bool activated_ = false;
};

}  // namespace morvik
