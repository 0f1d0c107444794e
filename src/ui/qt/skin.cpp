/*
 * Draws every picture of the two windows at run time with QPainter instead of loading them from
 * files. Each public function makes an opaque RGB32 image of a size from skin.hpp, paints into it
 * and returns it as a QPixmap; only the tray picture uses a transparent ARGB image. The title
 * band, the mark and the gloss button are shared helpers, so both windows' bands and both sets of
 * buttons come from the same code with different sizes, fonts and grounds. Nothing is cached here:
 * each call draws afresh.
 */
#include "ui/qt/skin.hpp"

#include <QFont>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>

namespace morvik::ui::skin {

namespace {

// Pixels that later painting leaves untouched keep the ground colour, so the caller picks the
// colour that should show in corners and gaps, such as outside a button's rounded corners.
QImage Opaque(QSize size, QColor ground) {
  // 24-bit pictures: nothing in them is transparent.
  QImage image(size, QImage::Format_RGB32);
  image.fill(ground);
  return image;
}

// Sizes are set in pixels rather than points, to match the pixel layout of the pictures the text
// is drawn into.
QFont CaptionFont(int pixelSize, bool bold) {
  QFont font(QStringLiteral("宋体"));
  font.setPixelSize(pixelSize);
  font.setBold(bold);
  return font;
}

// A dark band that is lighter in its upper half, like polished metal.
void GlossBand(QPainter& painter, QRect band, QColor top, QColor middle, QColor bottom) {
  // The band is split at half its height; for an odd height such as 55 the upper rectangle gets 55
  // / 2 = 27 rows and the lower one 55 - 27 = 28, so no row is left unfilled.
  QLinearGradient upper(band.topLeft(), QPoint(band.left(), band.center().y()));
  upper.setColorAt(0, top);
  upper.setColorAt(1, middle);
  painter.fillRect(QRect(band.left(), band.top(), band.width(), band.height() / 2), upper);
  QLinearGradient lower(QPoint(band.left(), band.center().y()), band.bottomLeft());
  // The lower half starts darker than the upper half ends, which makes the visible edge across the
  // middle of the band.
  lower.setColorAt(0, middle.darker(135));
  lower.setColorAt(1, bottom);
  painter.fillRect(
      QRect(band.left(), band.top() + band.height() / 2, band.width(), band.height() - band.height() / 2),
      lower);
}

// Draws in a 24-unit design space: the painter is moved to the area's corner and scaled by width /
// 24, so a 16-pixel icon uses s = 16 / 24 and a 48-pixel one s = 2. Only the width sets the scale.
// save and restore keep this transform, the pens and the antialiasing from reaching the caller's
// later drawing.
void DrawTrayMark(QPainter& painter, QRectF area) {
  painter.save();
  painter.setRenderHint(QPainter::Antialiasing);
  const qreal s = area.width() / 24.0;
  painter.translate(area.topLeft());
  painter.scale(s, s);
  painter.setPen(Qt::NoPen);
  painter.setBrush(QColor(0x26, 0x26, 0x26));
  painter.drawRoundedRect(QRectF(0, 0, 24, 24), 3, 3);
  QPainterPath curve(QPointF(2.5, 21));
  curve.cubicTo(QPointF(9, 20), QPointF(15, 14), QPointF(21.5, 3));
  painter.setPen(QPen(Qt::white, 1.6, Qt::SolidLine, Qt::RoundCap));
  painter.setBrush(Qt::NoBrush);
  painter.drawPath(curve);
  painter.setPen(QPen(QColor(0x60, 0x10, 0x10), 0.6));
  painter.setBrush(QColor(0xE0, 0x30, 0x28));
  // The squares sit at 18, 50 and 82 percent of the curve's length, so they stay on the curve at
  // any scale.
  const QPointF centres[] = {curve.pointAtPercent(0.18), curve.pointAtPercent(0.5),
                             curve.pointAtPercent(0.82)};
  for (const QPointF& centre : centres)
    painter.drawRect(QRectF(centre.x() - 2.6, centre.y() - 2.6, 5.2, 5.2));
  painter.restore();
}

// The glossy dark title band at the top of both windows, with the program's
// mark at its left end, centred in the band's height; the caption is each
// window's own.
void DrawTitleBand(QPainter& painter, int width, int height) {
  // The light one-pixel line along the top edge is drawn over the gloss. The mark is 12 pixels in
  // and vertically centred: with height 55 the integer division gives (55 - 24) / 2 = 15, so it
  // spans rows 15 to 38.
  GlossBand(painter, QRect(0, 0, width, height), QColor(0x6A, 0x6A, 0x6A), QColor(0x40, 0x40, 0x40),
            QColor(0x1C, 0x1C, 0x1C));
  painter.fillRect(QRect(0, 0, width, 1), QColor(0x90, 0x90, 0x90));
  DrawTrayMark(painter, QRectF(12, (height - 24) / 2, 24, 24));
  // Left switched on for the caption that the caller draws after this returns.
  painter.setRenderHint(QPainter::TextAntialiasing);
}

QPixmap GlossButton(QSize size, const QString& caption, int pixelSize, int radius, QColor ground) {
  QImage image = Opaque(size, ground);
  QPainter painter(&image);
  painter.setRenderHint(QPainter::Antialiasing);
  // The body is inset half a pixel so that the 1-pixel antialiased outline lies on whole pixels
  // instead of spreading over two.
  const QRectF body = QRectF(image.rect()).adjusted(0.5, 0.5, -0.5, -0.5);
  QLinearGradient fill(body.topLeft(), body.bottomLeft());
  fill.setColorAt(0, QColor(0xE8, 0x74, 0x6C));
  // Stops at 0.48 and 0.52 make a sharp step across the middle, the gloss line.
  fill.setColorAt(0.48, QColor(0xC8, 0x40, 0x38));
  fill.setColorAt(0.52, QColor(0xB0, 0x2C, 0x26));
  fill.setColorAt(1, QColor(0x86, 0x1C, 0x18));
  painter.setPen(QPen(QColor(0x5A, 0x12, 0x10), 1));
  painter.setBrush(fill);
  painter.drawRoundedRect(body, radius, radius);
  painter.setPen(QPen(QColor(255, 255, 255, 70), 1));
  painter.setBrush(Qt::NoBrush);
  // A faint light outline one pixel inside the dark one; radius - 1 keeps its corners concentric
  // with the outer ones.
  painter.drawRoundedRect(body.adjusted(1, 1, -1, -1), radius - 1, radius - 1);
  painter.setFont(CaptionFont(pixelSize, true));
  painter.setPen(QColor(0x60, 0x10, 0x0C));
  // The caption is drawn twice: a dark copy one pixel down and right as a shadow, then the white
  // caption over it.
  painter.drawText(QRectF(image.rect()).translated(1, 1), Qt::AlignCenter, caption);
  painter.setPen(Qt::white);
  painter.drawText(image.rect(), Qt::AlignCenter, caption);
  return QPixmap::fromImage(image);
}

}  // namespace

QPixmap MainBackground() {
  QImage image = Opaque(kBackgroundSize, Qt::black);
  QPainter painter(&image);
  DrawTitleBand(painter, image.width(), 55);
  painter.setFont(CaptionFont(18, true));
  painter.setPen(QColor(0x10, 0x10, 0x10));
  // The same shadow trick as the buttons: dark text one pixel down and right, then white text on
  // top.
  painter.drawText(QRect(45, 16, 400, 24), Qt::AlignLeft | Qt::AlignVCenter,
                   QStringLiteral("Morvik智能选股器"));
  painter.setPen(Qt::white);
  painter.drawText(QRect(44, 15, 400, 24), Qt::AlignLeft | Qt::AlignVCenter,
                   QStringLiteral("Morvik智能选股器"));
  // The account strip; the labels on it paint #3A3A3A behind their text.
  painter.fillRect(QRect(8, 56, 677, 29), QColor(0x3A, 0x3A, 0x3A));
  // A lighter top line for the strip, and a one-pixel vertical divider at x 173 between the two
  // account labels.
  painter.fillRect(QRect(8, 56, 677, 1), QColor(0x50, 0x50, 0x50));
  painter.fillRect(QRect(173, 58, 1, 25), QColor(0x7A, 0x7A, 0x7A));
  return QPixmap::fromImage(image);
}

QPixmap HeadingBar() {
  // Of the 27 rows, 0 to 4 fade from light to the base red and 21 to 26 from the base red to dark;
  // rows 5 to 20 keep the ground given to Opaque.
  QImage image = Opaque(kHeadingBarSize, QColor(0xBA, 0x38, 0x31));
  QPainter painter(&image);
  // The middle rows stay the heading labels' own #BA3831, so that the labels
  // sit on the bar without a visible box.
  QLinearGradient top(0, 0, 0, 5);
  top.setColorAt(0, QColor(0xF0, 0x8A, 0x82));
  top.setColorAt(1, QColor(0xBA, 0x38, 0x31));
  painter.fillRect(QRect(0, 0, image.width(), 5), top);
  QLinearGradient bottom(0, 21, 0, 27);
  bottom.setColorAt(0, QColor(0xBA, 0x38, 0x31));
  bottom.setColorAt(1, QColor(0x7A, 0x1E, 0x1A));
  painter.fillRect(QRect(0, 21, image.width(), 6), bottom);
  return QPixmap::fromImage(image);
}

// The black ground shows only outside the button's rounded corners.
QPixmap RedButton(const QString& caption) { return GlossButton(kButtonSize, caption, 15, 5, Qt::black); }

QPixmap MinimiseGlyph() {
  QImage image = Opaque(kGlyphSize, QColor(0x30, 0x30, 0x30));
  QPainter painter(&image);
  painter.setPen(QColor(0x70, 0x70, 0x70));
  // With a 1-pixel pen drawRect covers one pixel more than its size, so 0, 0, 23, 23 outlines the
  // whole 24 by 24 glyph.
  painter.drawRect(0, 0, 23, 23);
  painter.fillRect(QRect(6, 15, 12, 3), Qt::white);
  return QPixmap::fromImage(image);
}

QPixmap TrayPicture(int size) {
  // Transparent around the mark's rounded corners, unlike the other pictures, because it serves as
  // an icon.
  QImage image(size, size, QImage::Format_ARGB32_Premultiplied);
  image.fill(Qt::transparent);
  QPainter painter(&image);
  DrawTrayMark(painter, QRectF(0, 0, size, size));
  return QPixmap::fromImage(image);
}

QIcon TrayIcon() {
  QIcon icon;
  // Several exact sizes are added so that the platform can choose one drawn at the size it needs
  // rather than scaling one.
  for (int size : {16, 22, 24, 32, 48, 64}) icon.addPixmap(TrayPicture(size));
  return icon;
}

QPixmap LoginBackground() {
  QImage image = Opaque(kLoginSize, QColor(0x23, 0x23, 0x23));
  QPainter painter(&image);
  DrawTitleBand(painter, image.width(), 52);
  painter.setFont(CaptionFont(16, true));
  painter.setPen(Qt::white);
  painter.drawText(QRect(44, 14, 280, 24), Qt::AlignLeft | Qt::AlignVCenter,
                   QStringLiteral("Morvik智能选股器  用户登陆"));
  // The field behind the two boxes and their labels.
  painter.fillRect(QRect(36, 64, 265, 74), QColor(0x38, 0x38, 0x38));
  painter.setPen(QColor(0x55, 0x55, 0x55));
  // A 1-pixel drawRect covers one pixel more than its width and height, so 264 by 73 outlines the
  // 265 by 74 field exactly, and width - 1 by height - 1 outlines the whole image.
  painter.drawRect(QRect(36, 64, 264, 73));
  // A thin frame around the whole dialog, which has no frame of its own.
  painter.setPen(QColor(0x60, 0x60, 0x60));
  painter.drawRect(QRect(0, 0, image.width() - 1, image.height() - 1));
  return QPixmap::fromImage(image);
}

QPixmap LoginButton(const QString& caption) {
  // The #232323 ground matches the dialog's lower ground, so the corners outside the rounded
  // button do not show.
  return GlossButton(kLoginButtonSize, caption, 13, 3, QColor(0x23, 0x23, 0x23));
}

}  // namespace morvik::ui::skin
