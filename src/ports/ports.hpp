// The seam between the client's rules and the desktop or the operating
// system. The core calls these; the Qt shell and the platform layer implement
// them, tests implement them with recording fakes. All texts are GBK bytes.
#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "base/datetime.hpp"
#include "base/errors.hpp"

namespace morvik {

enum class Label { UseId, End, Net };

// The main window's table, bulletin box and labels. It draws what it is
// given, as it is given: the core has trimmed the texts and keeps the box's
// lines itself (store/main_window_content.hpp), so the view holds no rule.
class MainView {
 public:
  virtual ~MainView() = default;
  // Resets the pick table to its heading row.
  virtual void InitPintList() = 0;
  // Appends a row after the last; the view does not scroll.
  virtual void AddPintRow(std::string_view code, std::string_view name, std::string_view price,
                          std::string_view time) = 0;
  // Appends two lines to the bulletin box: the date line, then the text line.
  virtual void AddDateInfo(std::string_view date, std::string_view text) = 0;
  virtual void ClearDateInfo() = 0;
  virtual void SetLabel(Label label, std::string_view text) = 0;
};

// A message box with OK only and no icon.
class MessageBoxes {
 public:
  virtual ~MessageBoxes() = default;
  virtual void ShowMessage(std::string_view text, std::string_view caption) = 0;
};

// A message-driven timer of the main window, at its fixed interval.
class Timer {
 public:
  virtual ~Timer() = default;
  // The timer's Enabled flag. Switching a running timer on does not restart
  // its count: a one-shot enabled twice still fires one interval after the
  // first enabling.
  void SetEnabled(bool enabled) {
    if (enabled == Enabled()) return;
    if (enabled) {
      Start();
    } else {
      Stop();
    }
  }
  virtual bool Enabled() const = 0;

 protected:
  // Starts counting a whole interval from now; only called while stopped.
  virtual void Start() = 0;
  // Stops counting; only called while running.
  virtual void Stop() = 0;
};

// What announces an arrival: the chime, then the one-shot re-show timer.
class Alerts {
 public:
  virtual ~Alerts() = default;
  // Plays the chime; returns when the chime sequence has finished.
  virtual void BeepWav() = 0;
  // Switches TimeShow on.
  virtual void EnableTimeShow() = 0;
};

// Local time and the system clock.
class Clock {
 public:
  virtual ~Clock() = default;
  virtual DateTime LocalNow() const = 0;
  // Sets the system clock to the given UTC time. A refusal is ignored.
  virtual void SetSystemTimeUtc(const DateTime& utc) = 0;
};

class Sleeper {
 public:
  virtual ~Sleeper() = default;
  virtual void Sleep(int milliseconds) = 0;
};

// The sign-in dialog's boxes, check box and outcome mark.
class LoginDialogView {
 public:
  virtual ~LoginDialogView() = default;
  virtual std::string NameText() const = 0;
  virtual void SetNameText(std::string_view text) = 0;
  virtual std::string PassText() const = 0;
  virtual void SetPassText(std::string_view text) = 0;
  virtual bool SavePassChecked() const = 0;
  virtual void SetSavePassChecked(bool checked) = 0;
  virtual int Tag() const = 0;
  virtual void SetTag(int tag) = 0;
  // Asks the dialog to close once the running handler has finished.
  virtual void Close() = 0;
};

// The connection cannot be opened; nothing was sent. Every caller catches it.
class ConnectionFailure : public Exception {
 public:
  using Exception::Exception;
};

// A send or receive could not be started: "Write error 104, ..." or
// "Read error 104, ...". No caller catches it.
class ESocketError : public Exception {
 public:
  using Exception::Exception;
};

// One open connection to the server; destroying it closes the connection.
class Connection {
 public:
  virtual ~Connection() = default;
  // Writes the 300-byte request frame holding requestText, waits up to
  // waitMs for the reply and returns the reply text (up to its first NUL).
  virtual std::string Exchange(std::string_view requestText, int waitMs) = 0;
};

// The client socket CSocket: the server's address and port, and a way to
// open one connection at a time.
class ClientSocket {
 public:
  virtual ~ClientSocket() = default;
  virtual void SetAddress(std::string address) = 0;
  virtual void SetPort(int port) = 0;
  // Throws ConnectionFailure when the connection cannot be opened.
  virtual std::unique_ptr<Connection> Open() = 0;
};

}  // namespace morvik

namespace morvik {

// A mouse message from the notification-area icon, as the shell reports it.
enum class TrayMouse { LeftButtonDown, Other };

// The desktop's side of the application window: what minimising, the tray
// icon and restoring do on screen. The rules of when they happen are the
// core's (app/application.hpp): the shell hands it the icon's mouse messages
// (WMIconNotify) and every minimise or restore that the desktop itself made
// (DesktopMinimized, DesktopRestored), its own echoes included.
class DesktopWindow {
 public:
  virtual ~DesktopWindow() = default;
  // The main window leaves the screen as a minimised window.
  virtual void MinimizeWindow() = 0;
  // Puts the icon with its tip into the notification area; when it is there
  // already, or there is no notification area, nothing changes.
  virtual void AddTrayIcon() = 0;
  // Hides the application window, which takes the taskbar entry away.
  virtual void HideTaskbarEntry() = 0;
  // Shows the main window again, not minimised, with its taskbar entry, on top.
  virtual void ShowRestored() = 0;
};

// The chime's sound device: one WAV file opened once, started without waiting.
class SoundPlayer {
 public:
  virtual ~SoundPlayer() = default;
  // Opens the file by the name given; throws Exception when it cannot.
  virtual void Open(std::string_view fileName) = 0;
  virtual bool IsOpen() const = 0;
  // Whether the last playing has run to its end (position equals length).
  virtual bool AtEnd() const = 0;
  virtual void SeekToStart() = 0;
  // Starts playing from the current position and returns at once; a failure
  // to play is kept by the device, not raised.
  virtual void Play() = 0;
};

}  // namespace morvik
