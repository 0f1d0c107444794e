#include "app/tavrel.hpp"

#include "link/bulletin_schedule.hpp"
#include "link/clock_sync.hpp"
#include "link/pick_poll.hpp"
#include "link/settings.hpp"

namespace morvik {

Tavrel::Tavrel(TavrelPorts ports, std::string programFolder)
    : ports_(ports),
      programFolder_(std::move(programFolder)),
      journals_(ports.clock, ports.view),
      application_(ports.desktop) {
  // The platform's folder ends in its own separator ('\\' on Windows); one
  // without any gets '/'.
  if (programFolder_.empty() || (programFolder_.back() != '/' && programFolder_.back() != '\\')) {
    programFolder_ += '/';
  }
}

void Tavrel::FormCreate() {
  session_ = Session{};
  // A ServerPort that is no number leaves here for the default error report:
  // no minimise hook, no chime, the port stays as it was.
  SetSocket(SettingsPath(), ports_.socket, ports_.clock);
  application_.InstallMinimizeHook();
  try {
    ports_.player.Open(kChimeFileName);
  } catch (const std::exception&) {
    // Without the chime the client still works: the window still comes back.
  }
}

void Tavrel::FormShowBeforeSignIn() {
  applicationFolder_ = programFolder_;
  journals_.SetFolder(applicationFolder_);
}

bool Tavrel::FormShowAfterSignIn(int tag) {
  if (tag != kSignedInTag) return false;
  signedIn_ = true;
  ports_.reInfo.SetEnabled(true);
  ports_.date.SetEnabled(true);
  return true;
}

void Tavrel::FormActivate() {
  if (!signedIn_ || activated_) return;
  // Marked first: an error part-way ends the sequence for good, it is not
  // run again at the next activation.
  activated_ = true;
  journals_.DeleteInfo(session_.pickJournalName);
  journals_.ReadInfo(session_.pickJournalName);
  journals_.DeleteDate(session_.bulletinJournalName);
  journals_.ReadDate(session_.bulletinJournalName);
  application_.Minimize();
  SynchroniseClock(session_.useInfo, ports_.socket, ports_.clock, ports_.messages);
}

void Tavrel::TimReInfoTimer() {
  morvik::TimReInfoTimer(session_, ports_.socket, journals_, ports_.view, alerts_, ports_.reInfo);
}

void Tavrel::TimDateTimer() {
  morvik::TimDateTimer(session_, ports_.socket, journals_, ports_.view, alerts_, ports_.date, ports_.clock);
}

void Tavrel::TimeShowTimer() {
  application_.ShowRestored();
  ports_.timeShow.SetEnabled(false);
}

void Tavrel::BeepWav() {
  try {
    for (int start = 0; start < 5; ++start) {
      ports_.sleeper.Sleep(1000);
      if (!ports_.player.IsOpen()) throw Exception("The chime is not open");
      // A playing that ran to its end starts again from the beginning; one
      // that still plays goes on where it is.
      if (ports_.player.AtEnd()) ports_.player.SeekToStart();
      ports_.player.Play();
    }
  } catch (const std::exception&) {
    // The chime is a courtesy: whatever stops it stops it silently.
  }
}

void Tavrel::ArrivalAlerts::EnableTimeShow() {
  // Enabling a running one-shot does not restart its count.
  if (!owner_.ports_.timeShow.Enabled()) owner_.ports_.timeShow.SetEnabled(true);
}

}  // namespace morvik
