// A lean C++ layer over plain Win32: a window object that owns its HWND and
// turns messages into a virtual handler, owned GDI objects, painting in the
// layout's own units, and the one message loop of the program.
#pragma once

#include <windows.h>

#include <functional>
#include <string>
#include <string_view>
#include <utility>

namespace morvik::ui {

// The layout is given in pixels at 96 dots per inch; a window maps it to the
// dots of the monitor it is on, so 100 % is exact and 150 % stays sharp.
class Dpi {
 public:
  static constexpr int kDesign = 96;
  explicit Dpi(int dpi = kDesign) : dpi_(dpi) {}
  static Dpi Of(HWND window);
  static Dpi OfScreen();
  int operator()(int design) const { return MulDiv(design, dpi_, kDesign); }
  RECT Rect(int left, int top, int width, int height) const;
  int Value() const { return dpi_; }
  // The point of a mouse message, in layout units.
  POINT ToLayout(LPARAM lParam) const;

 private:
  int dpi_;
};

// A GDI object that is deleted with its owner.
template <class Handle>
class GdiObject {
 public:
  GdiObject() = default;
  explicit GdiObject(Handle handle) : handle_(handle) {}
  ~GdiObject() { Reset(); }
  GdiObject(GdiObject&& other) noexcept : handle_(std::exchange(other.handle_, nullptr)) {}
  GdiObject& operator=(GdiObject&& other) noexcept {
    if (this != &other) {
      Reset();
      handle_ = std::exchange(other.handle_, nullptr);
    }
    return *this;
  }
  GdiObject(const GdiObject&) = delete;
  GdiObject& operator=(const GdiObject&) = delete;
  Handle Get() const { return handle_; }
  void Reset(Handle handle = nullptr) {
    if (handle_ != nullptr) DeleteObject(handle_);
    handle_ = handle;
  }

 private:
  Handle handle_ = nullptr;
};

using Font = GdiObject<HFONT>;
using Brush = GdiObject<HBRUSH>;
using Bitmap = GdiObject<HBITMAP>;

// A font by face and character height (the em, not the cell) in pixels.
Font MakeFont(const wchar_t* face, int pixelHeight, BYTE charset = DEFAULT_CHARSET, bool bold = false);

// Selects a GDI object into a device context for one scope.
class Selected {
 public:
  Selected(HDC dc, HGDIOBJ object) : dc_(dc), previous_(SelectObject(dc, object)) {}
  ~Selected() { SelectObject(dc_, previous_); }
  Selected(const Selected&) = delete;
  Selected& operator=(const Selected&) = delete;

 private:
  HDC dc_;
  HGDIOBJ previous_;
};

// A memory device context with a bitmap of the given device size; drawing
// on it is in layout units, scaled to the dots per inch.
class Canvas {
 public:
  Canvas(HDC compatibleWith, SIZE deviceSize, Dpi dpi);
  ~Canvas();
  Canvas(const Canvas&) = delete;
  Canvas& operator=(const Canvas&) = delete;
  HDC Dc() const { return dc_; }
  // Takes the bitmap away; the canvas keeps drawing nowhere.
  Bitmap TakeBitmap();

 private:
  HDC dc_;
  HBITMAP bitmap_;
  HGDIOBJ previous_;
};

// Maps layout units to device dots for what is drawn on dc from now on.
void ScaleDrawing(HDC dc, Dpi dpi);

void FillSolid(HDC dc, const RECT& rect, COLORREF colour);
// A 1-pixel raised bevel just inside the rectangle: white top and left,
// grey bottom and right.
void DrawRaisedBevel(HDC dc, const RECT& rect);
// Text as it is: no prefix characters, no tabs expanded.
void DrawPlainText(HDC dc, std::wstring_view text, RECT rect, UINT format);
// The width of the widest line of the text in the font selected into dc.
int TextWidth(HDC dc, std::wstring_view text);

bool Contains(const RECT& rect, POINT point);

// Double-buffered WM_PAINT: everything is drawn on an off-screen canvas in
// layout units and copied to the window at the end.
class BufferedPaint {
 public:
  BufferedPaint(HWND window, Dpi dpi);
  ~BufferedPaint();
  BufferedPaint(const BufferedPaint&) = delete;
  BufferedPaint& operator=(const BufferedPaint&) = delete;
  HDC Dc() const { return canvas_.Dc(); }

 private:
  HWND window_;
  PAINTSTRUCT paint_{};
  HDC target_;
  RECT client_{};
  Canvas canvas_;
};

// A window object: registers its class on first use, creates its HWND and
// hands each message to HandleMessage. Destroying the object destroys the
// window.
class Wnd {
 public:
  Wnd() = default;
  virtual ~Wnd();
  Wnd(const Wnd&) = delete;
  Wnd& operator=(const Wnd&) = delete;

  HWND Handle() const { return hwnd_; }
  static Wnd* FromHandle(HWND window);

  // Enter anywhere in the window moves the focus to the next control
  // instead of reaching the control (the form's key preview).
  virtual bool EnterMovesFocus() const { return false; }

 protected:
  // Every class name of ours starts with this.
  static constexpr std::wstring_view kClassPrefix = L"Morvik";
  struct Class {
    const wchar_t* name;
    HICON icon = nullptr;
    HCURSOR cursor = nullptr;
    UINT style = 0;
  };
  void Create(const Class& windowClass, DWORD style, DWORD exStyle, HWND owner, std::wstring_view title,
              RECT rect);
  virtual LRESULT HandleMessage(UINT message, WPARAM wParam, LPARAM lParam);
  LRESULT Default(UINT message, WPARAM wParam, LPARAM lParam);

 private:
  static LRESULT CALLBACK Procedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
  HWND hwnd_ = nullptr;
};

// Dispatches messages until done() says so or the program is told to quit
// (the quit message is then left in the queue for the outer loop). Enter
// and Tab are given to the window the key was meant for first.
void RunMessageLoop(const std::function<bool()>& done);
// One message as the loop handles it: Enter and Tab go to the window the
// key was meant for first, everything else to its window procedure.
void Dispatch(const MSG& message);

// The rectangle of the given size centred on the primary monitor's work area.
RECT CentredOnScreen(SIZE size);

HINSTANCE ProgramInstance();

}  // namespace morvik::ui
