// Small controls the windows are built from: pictures, picture buttons,
// panels with a raised bevel, and labels that show text as it is.
#pragma once

#include <QAbstractButton>
#include <QColor>
#include <QLabel>
#include <QPixmap>
#include <QWidget>
#include <functional>

namespace morvik::ui {

// The face the windows ask for; fontconfig gives a CJK face in its place.
QFont WindowFont(int pixelSize = 15);

// A label that shows its text as plain text (never markup), in the window
// font, with its own colours. With autoWidth it takes the width of its text.
class TextLabel : public QLabel {
 public:
  TextLabel(QWidget* parent, const QString& text, QColor foreground, QColor background, bool autoWidth);
  void SetCaption(const QString& text);

  // Lines are 15 pixels apart and the first baseline is 13 pixels down, as
  // for the 15-pixel face the window was laid out for; the faces found here
  // are taller and would lose the bottom of their glyphs in a 15-pixel label.
  static constexpr int kLineStep = 15;
  static constexpr int kBaseline = 13;

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  bool autoWidth_;
};

// A picture drawn by the program, made when it is first needed: a window
// built at start but shown much later does not draw its pictures at start.
class LazyPixmap {
 public:
  using Draw = std::function<QPixmap()>;
  LazyPixmap(QPixmap pixmap) : pixmap_(std::move(pixmap)) {}  // NOLINT: a ready picture converts
  LazyPixmap(Draw draw) : draw_(std::move(draw)) {}           // NOLINT: so does its drawing
  const QPixmap& get() const {
    if (draw_) {
      pixmap_ = draw_();
      draw_ = nullptr;
    }
    return pixmap_;
  }

 private:
  mutable QPixmap pixmap_;
  mutable Draw draw_;
};

// A picture, drawn stretched over the control or unscaled from its corner.
class Picture : public QWidget {
 public:
  enum class Fit { Stretch, Unscaled };
  Picture(QWidget* parent, LazyPixmap pixmap, Fit fit);
  const QPixmap& pixmap() const { return pixmap_.get(); }

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  LazyPixmap pixmap_;
  Fit fit_;
};

// A button that is only a picture and never takes the keyboard focus. A
// glyph is centred and pressed down a pixel while held; a full picture
// fills the button as it is.
class PictureButton : public QAbstractButton {
 public:
  enum class Kind { Glyph, FullPicture };
  PictureButton(QWidget* parent, LazyPixmap pixmap, Kind kind);
  const QPixmap& pixmap() const { return pixmap_.get(); }

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  LazyPixmap pixmap_;
  Kind kind_;
};

// A panel with a 1-pixel raised bevel around a plain ground.
class BevelPanel : public QWidget {
 public:
  BevelPanel(QWidget* parent, QColor ground);

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  QColor ground_;
};

// Draws the 1-pixel raised bevel inside the rectangle.
void DrawRaisedBevel(QPainter& painter, const QRect& rect);

}  // namespace morvik::ui
