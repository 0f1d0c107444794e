/*
 * Implements the small controls the windows are built from. TextLabel keeps QLabel's text and
 * palette but paints the lines itself at fixed baselines. Picture and PictureButton draw a
 * LazyPixmap, so the skin's drawing runs only at their first paint. BevelPanel and DrawRaisedBevel
 * give the raised one-pixel edge. Labels, picture buttons and panels keep mouse presses from
 * reaching the parent window.
 */
#include "ui/qt/widgets.hpp"

#include <QPainter>
#include <algorithm>

namespace morvik::ui {

QFont WindowFont(int pixelSize) {
  QFont font(QStringLiteral("宋体"));
  font.setPixelSize(pixelSize);
  return font;
}

TextLabel::TextLabel(QWidget* parent, const QString& text, QColor foreground, QColor background,
                     bool autoWidth)
    : QLabel(parent), autoWidth_(autoWidth) {
  setTextFormat(Qt::PlainText);
  setFont(WindowFont());
  setAutoFillBackground(true);
  QPalette colours = palette();
  colours.setColor(QPalette::Window, background);
  colours.setColor(QPalette::WindowText, foreground);
  setPalette(colours);
  setAlignment(Qt::AlignLeft | Qt::AlignTop);
  setMargin(0);
  setIndent(0);
  // Pressing on a label does not start a drag of the window.
  setAttribute(Qt::WA_NoMousePropagation);
  SetCaption(text);
}

// With autoWidth the width becomes the widest line's advance, so for "ab\nlonger" it is the
// advance of "longer"; an empty text gives width 0. The height stays as the caller set it.
void TextLabel::SetCaption(const QString& text) {
  setText(text);
  if (!autoWidth_) return;
  int width = 0;
  for (const QString& line : text.split(QLatin1Char('\n')))
    width = std::max(width, fontMetrics().horizontalAdvance(line));
  resize(width, height());
}

// Replaces QLabel's own painting: the background is filled, then each line is drawn at baselines
// 13, 28, 43 and so on, whatever the face's real line height.
void TextLabel::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  painter.fillRect(rect(), palette().color(QPalette::Window));
  painter.setFont(font());
  painter.setPen(palette().color(QPalette::WindowText));
  int baseline = kBaseline;
  // drawText with a point never reads markup: the text shows as it is.
  for (const QString& line : text().split(QLatin1Char('\n'))) {
    painter.drawText(QPoint(0, baseline), line);
    baseline += kLineStep;
  }
}

Picture::Picture(QWidget* parent, LazyPixmap pixmap, Fit fit)
    : QWidget(parent), pixmap_(std::move(pixmap)), fit_(fit) {
  // Tells Qt that the paint event covers the control, so Qt does not erase the control before
  // painting.
  setAttribute(Qt::WA_OpaquePaintEvent);
}

void Picture::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  if (fit_ == Fit::Stretch) {
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.drawPixmap(rect(), pixmap());
  } else {
    painter.drawPixmap(0, 0, pixmap());
  }
}

PictureButton::PictureButton(QWidget* parent, LazyPixmap pixmap, Kind kind)
    : QAbstractButton(parent), pixmap_(std::move(pixmap)), kind_(kind) {
  setFocusPolicy(Qt::NoFocus);
  setAttribute(Qt::WA_NoMousePropagation);
}

void PictureButton::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  if (kind_ == Kind::FullPicture) {
    painter.drawPixmap(0, 0, pixmap());
    return;
  }
  // While the button is held, the glyph moves one pixel right and down. The integer division puts
  // any odd leftover pixel on the right and bottom.
  const int shift = isDown() ? 1 : 0;
  const QPixmap& glyph = pixmap();
  painter.drawPixmap((width() - glyph.width()) / 2 + shift, (height() - glyph.height()) / 2 + shift, glyph);
}

BevelPanel::BevelPanel(QWidget* parent, QColor ground) : QWidget(parent), ground_(ground) {
  setAttribute(Qt::WA_NoMousePropagation);
}

void BevelPanel::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  painter.fillRect(rect(), ground_);
  DrawRaisedBevel(painter, rect());
}

// The white lines on the top and left stop one pixel short of the far corners, and the grey lines
// on the bottom and right take those corners, so each corner pixel is drawn once. save and restore
// keep the caller's pen.
void DrawRaisedBevel(QPainter& painter, const QRect& rect) {
  painter.save();
  painter.setPen(QColor(0xFF, 0xFF, 0xFF));
  painter.drawLine(rect.topLeft(), rect.topRight() - QPoint(1, 0));
  painter.drawLine(rect.topLeft(), rect.bottomLeft() - QPoint(0, 1));
  painter.setPen(QColor(0x80, 0x80, 0x80));
  painter.drawLine(rect.bottomLeft(), rect.bottomRight());
  painter.drawLine(rect.topRight(), rect.bottomRight());
  painter.restore();
}

}  // namespace morvik::ui
