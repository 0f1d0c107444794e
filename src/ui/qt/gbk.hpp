// The one place where the client's GBK bytes meet the screen's Unicode.
#pragma once

#include <QString>
#include <string>
#include <string_view>

namespace morvik::ui {

// GBK bytes to text for display; bytes that are no GBK show as U+FFFD.
QString FromGbk(std::string_view gbk);

// Typed text to GBK bytes; a character that GBK lacks becomes '?', as an
// ANSI edit box would store it.
std::string ToGbk(const QString& text);

}  // namespace morvik::ui
