// Writes the Windows client's icon file from the picture the Linux client
// draws (skin::TrayPicture), so that both clients show the same mark:
//   scripts/windows-icon.sh src/ui/win32/morvik.ico
// The icon holds 32-bit images with transparency at the sizes Explorer and
// the notification area ask for.
#include <QFile>
#include <QGuiApplication>
#include <QImage>
#include <QtEndian>

#include "ui/qt/skin.hpp"

namespace {

void Put16(QByteArray& out, quint16 value) {
  out.append(static_cast<char>(value & 0xFF));
  out.append(static_cast<char>(value >> 8));
}

void Put32(QByteArray& out, quint32 value) {
  Put16(out, static_cast<quint16>(value & 0xFFFF));
  Put16(out, static_cast<quint16>(value >> 16));
}

// One image as an icon resource stores it: a bitmap header of twice the
// height, the colour rows bottom-up, then the transparency mask.
QByteArray IconImage(const QImage& picture) {
  const QImage image = picture.convertToFormat(QImage::Format_ARGB32);
  const int size = image.width();
  const int maskStride = ((size + 31) / 32) * 4;
  QByteArray out;
  Put32(out, 40);
  Put32(out, static_cast<quint32>(size));
  Put32(out, static_cast<quint32>(size * 2));
  Put16(out, 1);
  Put16(out, 32);
  Put32(out, 0);
  Put32(out, static_cast<quint32>(size * size * 4 + maskStride * size));
  for (int i = 0; i < 4; ++i) Put32(out, 0);
  for (int y = size - 1; y >= 0; --y) {
    const auto* row = reinterpret_cast<const quint32*>(image.constScanLine(y));
    for (int x = 0; x < size; ++x) Put32(out, row[x]);  // BGRA in memory
  }
  for (int y = size - 1; y >= 0; --y) {
    QByteArray mask(maskStride, '\0');
    const auto* row = reinterpret_cast<const quint32*>(image.constScanLine(y));
    for (int x = 0; x < size; ++x)
      if (qAlpha(row[x]) == 0) mask[x / 8] = static_cast<char>(mask[x / 8] | (0x80 >> (x % 8)));
    out.append(mask);
  }
  return out;
}

}  // namespace

int main(int argc, char** argv) {
  QGuiApplication application(argc, argv);
  if (argc != 2) return 2;
  const int sizes[] = {16, 24, 32, 48};
  QList<QByteArray> images;
  for (int size : sizes) images.append(IconImage(morvik::ui::skin::TrayPicture(size).toImage()));
  QByteArray out;
  Put16(out, 0);
  Put16(out, 1);
  Put16(out, static_cast<quint16>(images.size()));
  quint32 offset = static_cast<quint32>(6 + 16 * images.size());
  for (int i = 0; i < images.size(); ++i) {
    out.append(static_cast<char>(sizes[i]));
    out.append(static_cast<char>(sizes[i]));
    out.append('\0');
    out.append('\0');
    Put16(out, 1);
    Put16(out, 32);
    Put32(out, static_cast<quint32>(images[i].size()));
    Put32(out, offset);
    offset += static_cast<quint32>(images[i].size());
  }
  for (const QByteArray& image : images) out.append(image);
  QFile file(QString::fromLocal8Bit(argv[1]));
  if (!file.open(QIODevice::WriteOnly)) return 1;
  return file.write(out) == out.size() ? 0 : 1;
}
