#include "ui/qt/gbk.hpp"

#include <QStringDecoder>
#include <QStringEncoder>

namespace morvik::ui {

namespace {

// Whether the text ends in the first byte of a two-byte character whose
// second byte is missing.
bool EndsInLoneLeadByte(std::string_view gbk) {
  std::size_t at = 0;
  while (at < gbk.size()) {
    const auto byte = static_cast<unsigned char>(gbk[at]);
    if (byte >= 0x81 && byte <= 0xFE) {
      if (at + 1 == gbk.size()) return true;
      at += 2;
    } else {
      ++at;
    }
  }
  return false;
}

}  // namespace

QString FromGbk(std::string_view gbk) {
  // The converter would hold a lone lead byte back for a next call that never
  // comes; it is shown as a replacement character instead.
  const bool loneLead = EndsInLoneLeadByte(gbk);
  if (loneLead) gbk.remove_suffix(1);
  QStringDecoder decoder("GBK", QStringConverter::Flag::Stateless);
  QString text = decoder.decode(QByteArrayView(gbk.data(), static_cast<qsizetype>(gbk.size())));
  if (loneLead) text += QChar(QChar::ReplacementCharacter);
  return text;
}

std::string ToGbk(const QString& text) {
  QStringEncoder encoder("GBK", QStringConverter::Flag::Stateless);
  const QByteArray bytes = encoder.encode(text);
  return std::string(bytes.constData(), static_cast<std::size_t>(bytes.size()));
}

}  // namespace morvik::ui
