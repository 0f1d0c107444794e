/*
 * Adapts the core's message boxes and timers to Qt; boxes show GBK text as plain text, and timer
 * ticks go through RunHandler.
 */
#include "ui/qt/qt_ports.hpp"

#include <QMessageBox>

#include "ui/qt/error_report.hpp"
#include "ui/qt/gbk.hpp"

namespace morvik::ui {

void QtMessageBoxes::ShowMessage(std::string_view text, std::string_view caption) {
  QMessageBox box(QMessageBox::NoIcon, FromGbk(caption), FromGbk(text), QMessageBox::Ok, BoxOwner());
  box.setTextFormat(Qt::PlainText);
  box.exec();
}

QtTimer::QtTimer(int intervalMs, std::function<void()> onTimer) : onTimer_(std::move(onTimer)) {
  timer_.setInterval(intervalMs);
  timer_.setTimerType(Qt::PreciseTimer);
  QObject::connect(&timer_, &QTimer::timeout, [this] {
    // A timer built without a handler ticks silently.
    if (onTimer_) RunHandler(onTimer_);
  });
}

}  // namespace morvik::ui
