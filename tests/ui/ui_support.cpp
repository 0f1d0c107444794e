/*
 * Implements the widget-test helpers: a widget painted into an RGB32 image, pixels read back, text
 * typed as key events, and two polling timers that act on modal dialogs. BoxWatcher's Impl polls
 * every 5 ms for a visible modal QMessageBox, records what it showed into the watcher's vector and
 * answers it with OK. WhenModal polls the same way and runs its action once, inside the modal
 * loop, as soon as any modal widget is up. Both need the Qt event loop running, which a modal
 * exec() provides.
 */
#include "ui_support.hpp"

#include <QApplication>
#include <QKeyEvent>
#include <QTimer>

namespace morvik::ui::testing {

QImage Paint(QWidget& widget) {
  // Views lay out their items in posted events: let them run first.
  QCoreApplication::processEvents();
  // RGB32 gives every grab the same pixel format whatever the screen uses.
  return widget.grab().toImage().convertToFormat(QImage::Format_RGB32);
}

void Type(QWidget* target, const QString& text) {
  for (const QChar character : text) {
    // Key code 0 names no key, and only the event's text carries the character, so characters of
    // any script can be typed.
    QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, QString(character));
    QApplication::sendEvent(target, &press);
    QKeyEvent release(QEvent::KeyRelease, 0, Qt::NoModifier, QString(character));
    QApplication::sendEvent(target, &release);
  }
}

QColor PixelAt(const QImage& image, QPoint point) { return QColor(image.pixel(point)); }

class BoxWatcher::Impl : public QObject {
 public:
  explicit Impl(std::vector<SeenBox>& seen) : seen_(seen) {
    connect(&timer_, &QTimer::timeout, this, [this] {
      // Only the topmost modal widget is looked at, and only when it is a visible message box.
      auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
      if (box == nullptr || !box->isVisible()) return;
      seen_.push_back({box->windowTitle(), box->text(), box->icon(), box->textFormat(),
                       box->standardButtons(), box->parentWidget()});
      // Accepting ends the box's exec, so the code that opened it goes on.
      box->accept();
    });
    timer_.start(5);
  }

 private:
  std::vector<SeenBox>& seen_;
  QTimer timer_;
};

// Impl keeps a reference to seen_ and reads it only from its timer callback, after construction.
BoxWatcher::BoxWatcher() : impl_(new Impl(seen_)) {}
// Deleting Impl destroys its timer, so no box is recorded once the watcher is gone.
BoxWatcher::~BoxWatcher() { delete impl_; }

void WhenModal(std::function<void()> action) {
  // The timer lives on the heap and removes itself with deleteLater after firing, so WhenModal
  // returns at once.
  auto* poll = new QTimer;
  QObject::connect(poll, &QTimer::timeout, poll, [poll, action] {
    // Ticks before any modal widget is up do nothing.
    if (QApplication::activeModalWidget() == nullptr) return;
    // Stopping before the action runs keeps the timer from firing again in a loop the action
    // opens.
    poll->stop();
    poll->deleteLater();
    action();
  });
  poll->start(5);
}

}  // namespace morvik::ui::testing
