/*
 * Converts between GBK bytes and UTF-16 with code page 936, each way in two calls: the first sizes
 * the output, the second fills it.
 */
#include "ui/win32/gbk.hpp"

#include <windows.h>

namespace morvik::ui {

namespace {
constexpr UINT kGbkCodePage = 936;
}

std::wstring FromGbk(std::string_view gbk) {
  // A zero length would make the conversion call fail, so empty input returns empty at once.
  if (gbk.empty()) return {};
  const int length =
      MultiByteToWideChar(kGbkCodePage, 0, gbk.data(), static_cast<int>(gbk.size()), nullptr, 0);
  std::wstring text(static_cast<std::size_t>(length), L'\0');
  MultiByteToWideChar(kGbkCodePage, 0, gbk.data(), static_cast<int>(gbk.size()), text.data(), length);
  return text;
}

std::string ToGbk(std::wstring_view text) {
  if (text.empty()) return {};
  const int length = WideCharToMultiByte(kGbkCodePage, 0, text.data(), static_cast<int>(text.size()), nullptr,
                                         0, nullptr, nullptr);
  std::string gbk(static_cast<std::size_t>(length), '\0');
  WideCharToMultiByte(kGbkCodePage, 0, text.data(), static_cast<int>(text.size()), gbk.data(), length,
                      nullptr, nullptr);
  return gbk;
}

}  // namespace morvik::ui
