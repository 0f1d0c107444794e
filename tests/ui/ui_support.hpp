// Helpers for the widget tests: reading colours back from what a widget
// paints, and answering the modal boxes that a handler opens.
#pragma once

#include <QColor>
#include <QImage>
#include <QMessageBox>
#include <QRect>
#include <QString>
#include <QWidget>
#include <functional>
#include <ostream>
#include <vector>

// Readable values in test failures.
inline std::ostream& operator<<(std::ostream& out, const QString& text) { return out << text.toStdString(); }
inline std::ostream& operator<<(std::ostream& out, const QColor& colour) {
  return out << colour.name().toStdString();
}
inline std::ostream& operator<<(std::ostream& out, const QPoint& point) {
  return out << "(" << point.x() << ", " << point.y() << ")";
}
inline std::ostream& operator<<(std::ostream& out, const QSize& size) {
  return out << size.width() << "x" << size.height();
}
inline std::ostream& operator<<(std::ostream& out, const QRect& rect) {
  return out << rect.topLeft() << " " << rect.size();
}

namespace morvik::ui::testing {

// What the widget paints, as an image in its own pixel coordinates.
QImage Paint(QWidget& widget);
QColor PixelAt(const QImage& image, QPoint point);

// Types the text into the control character by character, any script.
void Type(QWidget* target, const QString& text);

// A modal box that was up, as the user saw it.
struct SeenBox {
  QString title;
  QString text;
  QMessageBox::Icon icon = QMessageBox::NoIcon;
  Qt::TextFormat format = Qt::AutoText;
  QMessageBox::StandardButtons buttons;
  const QWidget* owner = nullptr;  // compared only, never used: the box is gone
};

// Watches for modal message boxes while it lives; each one is recorded and
// answered with OK.
class BoxWatcher {
 public:
  BoxWatcher();
  ~BoxWatcher();
  const std::vector<SeenBox>& Seen() const { return seen_; }

 private:
  class Impl;
  Impl* impl_;
  std::vector<SeenBox> seen_;
};

// Runs `action` once the next modal display has started (inside exec()).
void WhenModal(std::function<void()> action);

}  // namespace morvik::ui::testing
