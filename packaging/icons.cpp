// morvik-icons FOLDER: saves the program's icon, the picture of its tray
// icon, for the hicolor theme as FOLDER/<size>x<size>/apps/morvik.png.
#include <QDir>
#include <QGuiApplication>
#include <QPixmap>
#include <cstdio>

#include "ui/qt/skin.hpp"

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: %s FOLDER\n", argv[0]);
    return 2;
  }
  // A tool of the build: it draws into memory and never needs a screen.
  qputenv("QT_QPA_PLATFORM", "offscreen");
  QGuiApplication application(argc, argv);
  const QString folder = QString::fromLocal8Bit(argv[1]);
  for (int size : {16, 22, 24, 32, 48, 64, 128, 256}) {
    const QString apps = QStringLiteral("%1/%2x%2/apps").arg(folder).arg(size);
    const QString file = apps + QStringLiteral("/morvik.png");
    if (!QDir().mkpath(apps) || !morvik::ui::skin::TrayPicture(size).save(file, "PNG")) {
      std::fprintf(stderr, "morvik-icons: cannot write %s\n", qPrintable(file));
      return 1;
    }
  }
  return 0;
}
