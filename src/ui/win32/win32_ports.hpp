// The ports the Windows shell gives the core: message boxes, the main
// window's timers, the MCI chime player, and the default error report that
// every handler's escaping error goes to.
#pragma once

#include <windows.h>

#include <functional>
#include <string_view>

#include "ports/ports.hpp"

namespace morvik::ui {

// The default error report: the error's text with the full-stop rule, the
// application's title as caption, an error icon and OK.
void ShowErrorReport(std::string_view message);

// Runs one event handler; an error escaping it goes to the default error
// report and the program goes on. False when the handler failed.
bool RunHandler(const std::function<void()>& handler);

// OK only, no icon, over whichever of our windows is active.
class Win32MessageBoxes : public MessageBoxes {
 public:
  explicit Win32MessageBoxes(HWND fallbackOwner) : fallbackOwner_(fallbackOwner) {}
  void ShowMessage(std::string_view text, std::string_view caption) override;

 private:
  HWND fallbackOwner_;
};

// A timer of the main window (SetTimer); the window hands each WM_TIMER with
// this timer's number to Fire.
class WindowTimer : public Timer {
 public:
  WindowTimer(HWND window, UINT_PTR id, UINT intervalMs, std::function<void()> onTimer)
      : window_(window), id_(id), intervalMs_(intervalMs), onTimer_(std::move(onTimer)) {}
  ~WindowTimer() override { SetEnabled(false); }
  WindowTimer(const WindowTimer&) = delete;
  WindowTimer& operator=(const WindowTimer&) = delete;

  bool Enabled() const override { return enabled_; }
  UINT_PTR Id() const { return id_; }
  void Fire();

 protected:
  void Start() override;
  void Stop() override;

 private:
  HWND window_;
  UINT_PTR id_;
  UINT intervalMs_;
  std::function<void()> onTimer_;
  bool enabled_ = false;
};

// The chime player MpBeep over the Media Control Interface: the file opened
// once by the name given, started without waiting, rewound when it has run
// to its end, closed with the player.
class MciSoundPlayer : public SoundPlayer {
 public:
  MciSoundPlayer() = default;
  ~MciSoundPlayer() override;
  MciSoundPlayer(const MciSoundPlayer&) = delete;
  MciSoundPlayer& operator=(const MciSoundPlayer&) = delete;

  // The window that the device's completion notices go to (and are ignored by).
  void SetNotifyWindow(HWND window) { notifyWindow_ = window; }

  void Open(std::string_view fileName) override;
  bool IsOpen() const override { return device_ != 0; }
  bool AtEnd() const override;
  void SeekToStart() override;
  void Play() override;
  // The error of the last play command, kept rather than raised.
  DWORD LastPlayError() const { return lastPlayError_; }

 private:
  void Close();

  HWND notifyWindow_ = nullptr;
  UINT device_ = 0;
  DWORD lastPlayError_ = 0;
};

}  // namespace morvik::ui
