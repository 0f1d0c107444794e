// The windows' pictures, drawn by the program itself at start.
#pragma once

#include <QIcon>
#include <QPixmap>
#include <QString>

namespace morvik::ui::skin {

inline constexpr QSize kBackgroundSize{694, 638};  // stretched over the main window
inline constexpr QSize kHeadingBarSize{675, 27};
inline constexpr QSize kButtonSize{78, 36};
inline constexpr QSize kGlyphSize{24, 24};
inline constexpr QSize kLoginSize{337, 230};
inline constexpr QSize kLoginButtonSize{60, 22};

// Black, a glossy dark-grey title band with the icon and the caption, and
// the dark-grey strip for the account labels, divided at x 173.
QPixmap MainBackground();
// The red gloss heading bar, shown unscaled from its top-left corner.
QPixmap HeadingBar();
// A red button with its white caption drawn in.
QPixmap RedButton(const QString& caption);
// A dark square with a white horizontal bar.
QPixmap MinimiseGlyph();
// Three red squares rising along a white curve on a dark ground.
QPixmap TrayPicture(int size);
QIcon TrayIcon();
// The sign-in dialog: title band, a #383838 field for the two boxes, a
// #232323 ground for the check box and the buttons.
QPixmap LoginBackground();
QPixmap LoginButton(const QString& caption);

}  // namespace morvik::ui::skin
