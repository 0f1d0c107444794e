// The Win32 shell's own behaviour, with real windows under Wine: what the
// core cannot see (GBK at the screen, the boxes' byte limit, Enter, the
// table's painting by region) and what it relies on (the view's lines).
#include <gtest/gtest.h>
#include <windows.h>

#include <string>

#include "ui/win32/UnSLogin.hpp"
#include "ui/win32/UnTavrel.hpp"
#include "ui/win32/gbk.hpp"
#include "ui/win32/pick_grid.hpp"
#include "ui/win32/win32_ports.hpp"

namespace morvik::ui {
namespace {

// "贵州茅台" and "股票" as GBK bytes.
const std::string kMaotaiGbk = "\xB9\xF3\xD6\xDD\xC3\xA9\xCC\xA8";
const std::string kStockGbk = "\xB9\xC9\xC6\xB1";

// Handles what is queued, as the program's loop would.
void PumpPending() {
  MSG message{};
  while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) Dispatch(message);
}

void PressEnter(HWND target) {
  PostMessageW(target, WM_KEYDOWN, VK_RETURN, 1);
  PostMessageW(target, WM_KEYUP, VK_RETURN, 0xC0000001);
  PumpPending();
}

void Type(HWND box, std::wstring_view text) {
  for (wchar_t character : text) SendMessageW(box, WM_CHAR, character, 1);
}

TEST(GbkText, RoundTripsChineseAndKeepsBadBytesHarmless) {
  EXPECT_EQ(FromGbk(kMaotaiGbk), L"贵州茅台");
  EXPECT_EQ(ToGbk(L"贵州茅台"), kMaotaiGbk);
  // A lead byte with nothing after it, from a damaged journal or reply.
  EXPECT_FALSE(FromGbk("600519\xB9").empty());
  EXPECT_EQ(FromGbk(""), L"");
}

TEST(WindowFont, HasChineseGlyphs) {
  // Boxes instead of characters would pass every other check.
  const Font font = MakeFont(kWindowFace, 15);
  HDC screen = GetDC(nullptr);
  const Selected selected(screen, font.Get());
  WORD glyphs[4] = {};
  GetGlyphIndicesW(screen, L"股票代码", 4, glyphs, GGI_MARK_NONEXISTING_GLYPHS);
  ReleaseDC(nullptr, screen);
  for (WORD glyph : glyphs) EXPECT_NE(glyph, 0xFFFF);
}

class SignInDialog : public ::testing::Test {
 protected:
  ApplicationWindow application_;
  TFrmSLogin dialog_{application_.Handle()};
};

TEST_F(SignInDialog, BoxesTakeAtMostSixGbkBytes) {
  struct Case {
    std::wstring typed;
    std::string kept;
  };
  const Case cases[] = {
      {L"1234567", "123456"},
      {L"贵州茅", "\xB9\xF3\xD6\xDD\xC3\xA9"},  // three characters are six bytes
      {L"贵州茅台", "\xB9\xF3\xD6\xDD\xC3\xA9"},
      {L"12345贵", "12345"},  // the character would make it seven
  };
  for (const Case& test : cases) {
    dialog_.SetNameText("");
    dialog_.SetPassText("");
    Type(dialog_.NameBox(), test.typed);
    Type(dialog_.PassBox(), test.typed);
    EXPECT_EQ(dialog_.NameText(), test.kept);
    EXPECT_EQ(dialog_.PassText(), test.kept);
  }
}

TEST_F(SignInDialog, TextPutInByTheProgramIsShownWhole) {
  dialog_.SetNameText("1234567890");
  EXPECT_EQ(dialog_.NameText(), "1234567890");
  // ... and typing after it is refused, the text staying as it was.
  Type(dialog_.NameBox(), L"1");
  EXPECT_EQ(dialog_.NameText(), "1234567890");
}

TEST_F(SignInDialog, EnterMovesTheFocusRoundAndNeverSignsIn) {
  int signIns = 0;
  dialog_.SetEvents(TFrmSLogin::Events{.signInClicked = [&signIns] { ++signIns; }});
  ShowWindow(dialog_.Handle(), SW_SHOW);
  SetForegroundWindow(dialog_.Handle());
  SetFocus(dialog_.NameBox());
  dialog_.SetPassText("123456");
  PressEnter(dialog_.NameBox());
  EXPECT_EQ(GetFocus(), dialog_.PassBox());
  PressEnter(dialog_.PassBox());
  EXPECT_EQ(GetFocus(), dialog_.SavePassBox());
  PressEnter(dialog_.SavePassBox());
  EXPECT_EQ(GetFocus(), dialog_.NameBox());
  EXPECT_EQ(dialog_.PassText(), "123456");  // no character reached a box
  EXPECT_EQ(signIns, 0);
}

TEST_F(SignInDialog, ClosedAnyOtherWayKeepsItsTag) {
  dialog_.SetEvents(
      TFrmSLogin::Events{.activated = [this] { PostMessageW(dialog_.Handle(), WM_CLOSE, 0, 0); }});
  dialog_.ShowModal();
  EXPECT_EQ(dialog_.Tag(), 0);
  EXPECT_FALSE(IsWindowVisible(dialog_.Handle()));

  dialog_.SetEvents(TFrmSLogin::Events{.activated = [this] {
    dialog_.SetTag(888);
    dialog_.Close();
  }});
  dialog_.ShowModal();
  EXPECT_EQ(dialog_.Tag(), 888);
}

class MainWindow : public ::testing::Test {
 protected:
  ApplicationWindow application_;
  TFrmTavrel window_{application_};
};

TEST_F(MainWindow, TableRowsAreShownAsGivenAndTheResetLeavesTheHeadingRowAlone) {
  PickGrid& table = window_.PickTable();
  EXPECT_EQ(table.RowCount(), 5);  // the design state
  EXPECT_EQ(table.FixedRows(), 1);
  window_.InitPintList();
  window_.AddPintRow("600519", kMaotaiGbk, "1685.20", "2011-01-01 09:30:00");
  window_.AddPintRow("", "", "", "");
  ASSERT_EQ(table.RowCount(), 3);
  EXPECT_EQ(table.FixedRows(), 0);
  EXPECT_EQ(table.CellText(0, 0), L"股票代码");
  EXPECT_EQ(table.CellText(0, 3), L"系统选出时间");
  EXPECT_EQ(table.CellText(1, 0), L"600519");
  EXPECT_EQ(table.CellText(1, 1), L"贵州茅台");
  EXPECT_EQ(table.CellText(1, 3), L"2011-01-01 09:30:00");
  EXPECT_EQ(table.CellText(2, 1), L"");
  window_.InitPintList();
  EXPECT_EQ(table.RowCount(), 1);
}

TEST_F(MainWindow, BulletinBoxShowsTwoLinesPerBulletin) {
  window_.AddDateInfo("2011-01-01", kStockGbk);
  window_.AddDateInfo("2011-01-02", "x");
  wchar_t shown[64] = {};
  GetWindowTextW(window_.BulletinBox(), shown, 64);
  EXPECT_STREQ(shown, L"2011-01-01\r\n股票\r\n2011-01-02\r\nx");
  window_.ClearDateInfo();
  EXPECT_EQ(GetWindowTextLengthW(window_.BulletinBox()), 0);
}

TEST_F(MainWindow, EnterInTheBulletinBoxMovesOnAndAddsNoLine) {
  window_.AddDateInfo("2011-01-01", "text");
  ShowWindow(window_.Handle(), SW_SHOW);
  SetForegroundWindow(window_.Handle());
  SetFocus(window_.BulletinBox());
  PressEnter(window_.BulletinBox());
  EXPECT_EQ(GetFocus(), window_.PickTable().Handle());
  EXPECT_EQ(GetWindowTextLengthW(window_.BulletinBox()), 16);
}

TEST_F(MainWindow, LeavesAndComesBackWithTheApplicationWindow) {
  HWND application = application_.Handle();
  ShowWindow(application, SW_SHOWNOACTIVATE);
  window_.ShowCentred();
  PumpPending();
  window_.MinimizeWindow();
  EXPECT_FALSE(IsWindowVisible(window_.Handle()));
  EXPECT_TRUE(IsIconic(application));
  window_.HideTaskbarEntry();
  EXPECT_FALSE(IsWindowVisible(application));  // no taskbar entry

  window_.ShowRestored();
  PumpPending();
  EXPECT_TRUE(IsWindowVisible(application));
  EXPECT_FALSE(IsIconic(application));
  EXPECT_TRUE(IsWindowVisible(window_.Handle()));
  EXPECT_NE(GetWindowLongPtrW(window_.Handle(), GWL_EXSTYLE) & WS_EX_TOPMOST, 0);
}

TEST_F(MainWindow, TheTaskbarsMinimiseAndRestoreGoThroughTheCore) {
  int minimised = 0;
  int restored = 0;
  application_.SetEvents(ApplicationWindow::Events{.minimised = [&minimised] { ++minimised; },
                                                   .restored = [&restored] { ++restored; }});
  SendMessageW(application_.Handle(), WM_SYSCOMMAND, SC_MINIMIZE, 0);
  SendMessageW(application_.Handle(), WM_SYSCOMMAND, SC_RESTORE, 0);
  EXPECT_EQ(minimised, 1);
  EXPECT_EQ(restored, 1);
  // The core decides: the system itself did not minimise anything.
  EXPECT_FALSE(IsIconic(application_.Handle()));
}

TEST_F(MainWindow, LabelsShowTheirGbkText) {
  window_.SetLabel(Label::UseId,
                   "\xD3\xC3\xBB\xA7\xC3\xFB\xA3\xBA"
                   "000001");
  window_.SetLabel(Label::Net, "&x");
  EXPECT_EQ(window_.LabelOf(Label::UseId).Caption(), L"用户名：000001");
  EXPECT_EQ(window_.LabelOf(Label::Net).Caption(), L"&x");
}

// The table painted on a bitmap at 100 %: colours by region, never by
// selection, and texts cut at their cell's edges.
class PickTablePainting : public MainWindow {
 protected:
  ~PickTablePainting() override { ReleaseDC(nullptr, screen_); }
  void Paint() { window_.PickTable().PaintTo(canvas_.Dc(), SIZE{kWidth, kHeight}); }
  COLORREF PixelAt(int x, int y) const { return GetPixel(canvas_.Dc(), x, y); }

  static constexpr int kWidth = 670;
  static constexpr int kHeight = 150;
  HDC screen_ = GetDC(nullptr);
  Canvas canvas_{screen_, SIZE{kWidth, kHeight}, Dpi(Dpi::kDesign)};
};

TEST_F(PickTablePainting, ColoursFollowTheRegion) {
  window_.InitPintList();
  window_.AddPintRow("600519", "", "", "");
  Paint();
  // Row 0 is 19 high, row 1 from 20 to 40; columns 100, 100, 320, 160 wide
  // with a line after each.
  EXPECT_EQ(PixelAt(104, 2), kHeadingGround);  // beside the centred heading
  EXPECT_EQ(PixelAt(150, 30), kPickGround);
  EXPECT_EQ(PixelAt(300, 30), kPickGround);
  EXPECT_EQ(PixelAt(5, 2), GetSysColor(COLOR_3DDKSHADOW));
  EXPECT_EQ(PixelAt(5, 30), GetSysColor(COLOR_3DDKSHADOW));
  EXPECT_EQ(PixelAt(100, 30), kCodeGridLine);
  EXPECT_EQ(PixelAt(201, 30), kPickGridLine);
  EXPECT_EQ(PixelAt(150, 60), kNoCellGround);  // below the last row
}

TEST_F(PickTablePainting, WideTextIsCutAtItsCellsEdges) {
  window_.InitPintList();
  window_.AddPintRow("600519", std::string(60, 'W'), "", "");
  Paint();
  // The price cell next to the name stays its own colour, without the
  // name's white letters.
  for (int x = 203; x < 215; ++x) {
    for (int y = 22; y < 38; ++y) ASSERT_EQ(PixelAt(x, y), kPickGround) << x << "," << y;
  }
}

TEST(ChimePlayer, AMissingFileFailsToOpenAndLeavesThePlayerClosed) {
  MciSoundPlayer player;
  EXPECT_THROW(player.Open("no-such-chime.wav"), Exception);
  EXPECT_FALSE(player.IsOpen());
  EXPECT_THROW(player.Play(), Exception);
}

}  // namespace
}  // namespace morvik::ui
