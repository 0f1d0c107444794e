#include "ui/gbk.hpp"

#include <QStringDecoder>
#include <QStringEncoder>

namespace morvik::ui {

QString FromGbk(std::string_view gbk) {
  // Stateless: a lead byte left alone at the end is shown, not held back for
  // a next call that never comes.
  QStringDecoder decoder("GBK", QStringConverter::Flag::Stateless);
  return decoder.decode(QByteArrayView(gbk.data(), static_cast<qsizetype>(gbk.size())));
}

std::string ToGbk(const QString& text) {
  QStringEncoder encoder("GBK", QStringConverter::Flag::Stateless);
  const QByteArray bytes = encoder.encode(text);
  return std::string(bytes.constData(), static_cast<std::size_t>(bytes.size()));
}

int GbkLength(const QString& text) { return static_cast<int>(ToGbk(text).size()); }

}  // namespace morvik::ui
