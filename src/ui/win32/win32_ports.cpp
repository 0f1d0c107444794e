/*
 * Implements the Windows side of the core's ports: message boxes, window timers and the MCI chime
 * player. Each turns the program's GBK strings into wide ones for the Windows calls. RunHandler
 * wraps every event handler so that an escaping error becomes an error box.
 */
#include "ui/win32/win32_ports.hpp"

#include <mmsystem.h>

#include <exception>
#include <string>

#include "base/errors.hpp"
#include "base/texts.hpp"
#include "ui/win32/gbk.hpp"

namespace morvik::ui {

namespace {

// A message box belongs over the window the user is looking at: the
// sign-in dialog while it is open, otherwise the main window.
HWND MessageOwner(HWND fallback) {
  HWND active = GetActiveWindow();
  return active != nullptr ? active : fallback;
}

std::wstring MciErrorText(MCIERROR error) {
  wchar_t text[256] = {};
  // When MCI has no text for the number, the number itself is shown.
  if (!mciGetErrorStringW(error, text, 256)) return L"MCI error " + std::to_wstring(error);
  return text;
}

}  // namespace

void ShowErrorReport(std::string_view message) {
  MessageBoxW(GetActiveWindow(), FromGbk(ErrorReportText(message)).c_str(), FromGbk(texts::kAppTitle).c_str(),
              MB_OK | MB_ICONERROR);
}

bool RunHandler(const std::function<void()>& handler) { return RunReportingErrors(handler, ShowErrorReport); }

void Win32MessageBoxes::ShowMessage(std::string_view text, std::string_view caption) {
  MessageBoxW(MessageOwner(fallbackOwner_), FromGbk(text).c_str(), FromGbk(caption).c_str(), MB_OK);
}

void WindowTimer::Start() {
  enabled_ = true;
  SetTimer(window_, id_, intervalMs_, nullptr);
}

void WindowTimer::Stop() {
  enabled_ = false;
  KillTimer(window_, id_);
}

void WindowTimer::Fire() {
  // A WM_TIMER already in the queue when Stop ran still arrives; enabled_ keeps it from running
  // the handler.
  if (enabled_ && onTimer_) RunHandler(onTimer_);
}

MciSoundPlayer::~MciSoundPlayer() { Close(); }

void MciSoundPlayer::Open(std::string_view fileName) {
  // A file opened earlier is closed first. device_ is set only after the open succeeds, so a
  // failed open leaves IsOpen false.
  Close();
  const std::wstring element = FromGbk(fileName);
  MCI_OPEN_PARMSW open{};
  open.dwCallback = reinterpret_cast<DWORD_PTR>(notifyWindow_);
  open.lpstrElementName = element.c_str();
  const MCIERROR error =
      mciSendCommandW(0, MCI_OPEN, MCI_WAIT | MCI_OPEN_ELEMENT, reinterpret_cast<DWORD_PTR>(&open));
  if (error != 0) throw Exception(ToGbk(MciErrorText(error)));
  device_ = open.wDeviceID;
}

bool MciSoundPlayer::AtEnd() const {
  const auto status = [this](DWORD item) {
    MCI_STATUS_PARMS query{};
    query.dwItem = item;
    const MCIERROR error =
        mciSendCommandW(device_, MCI_STATUS, MCI_WAIT | MCI_STATUS_ITEM, reinterpret_cast<DWORD_PTR>(&query));
    if (error != 0) throw Exception(ToGbk(MciErrorText(error)));
    return query.dwReturn;
  };
  // Both queries throw on an MCI error. Equal position and length mean the chime has played to its
  // end.
  return status(MCI_STATUS_POSITION) == status(MCI_STATUS_LENGTH);
}

void MciSoundPlayer::SeekToStart() {
  MCI_SEEK_PARMS seek{};
  const MCIERROR error =
      mciSendCommandW(device_, MCI_SEEK, MCI_WAIT | MCI_SEEK_TO_START, reinterpret_cast<DWORD_PTR>(&seek));
  if (error != 0) throw Exception(ToGbk(MciErrorText(error)));
}

void MciSoundPlayer::Play() {
  if (device_ == 0) throw Exception("The chime is not open");
  MCI_PLAY_PARMS play{};
  play.dwCallback = reinterpret_cast<DWORD_PTR>(notifyWindow_);
  // MCI_NOTIFY returns at once and posts the completion to notifyWindow_. An error is kept in
  // lastPlayError_, not thrown.
  lastPlayError_ = mciSendCommandW(device_, MCI_PLAY, MCI_NOTIFY, reinterpret_cast<DWORD_PTR>(&play));
}

void MciSoundPlayer::Close() {
  if (device_ == 0) return;
  MCI_GENERIC_PARMS close{};
  // The close result is not checked. Resetting device_ makes a second Close, such as the
  // destructor's, do nothing.
  mciSendCommandW(device_, MCI_CLOSE, MCI_WAIT, reinterpret_cast<DWORD_PTR>(&close));
  device_ = 0;
}

}  // namespace morvik::ui
