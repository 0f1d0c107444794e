// Qt's side of the message boxes and the timers.
#pragma once

#include <QTimer>
#include <functional>

#include "ports/ports.hpp"

namespace morvik::ui {

// OK only, no icon, the text as plain text, owned by BoxOwner().
class QtMessageBoxes : public MessageBoxes {
 public:
  void ShowMessage(std::string_view text, std::string_view caption) override;
};

// A message-driven timer; its tick runs the handler through the default
// error report. Precise: the interval is part of the behaviour, and Qt's
// default coarse timers may fire 5 % late.
class QtTimer : public Timer {
 public:
  QtTimer(int intervalMs, std::function<void()> onTimer);
  bool Enabled() const override { return timer_.isActive(); }
  int Interval() const { return timer_.interval(); }
  QTimer& timer() { return timer_; }

 protected:
  void Start() override { timer_.start(); }
  void Stop() override { timer_.stop(); }

 private:
  QTimer timer_;
  std::function<void()> onTimer_;
};

}  // namespace morvik::ui
