/*
 * Converts between the client's GBK bytes, UTF-16 and other code pages, and turns error numbers
 * into the system's text. Each conversion makes two passes: the first measures the result, and the
 * second fills it.
 */
#include "platform/win32/windows_text.hpp"

namespace morvik::win32 {

std::wstring WideFromGbk(std::string_view gbk) {
  if (gbk.empty()) return {};
  const int length = static_cast<int>(gbk.size());
  // A failed conversion returns 0 here, so the result is an empty string.
  const int wideLength = ::MultiByteToWideChar(kGbkCodePage, 0, gbk.data(), length, nullptr, 0);
  std::wstring wide(static_cast<std::size_t>(wideLength > 0 ? wideLength : 0), L'\0');
  if (wideLength > 0) ::MultiByteToWideChar(kGbkCodePage, 0, gbk.data(), length, wide.data(), wideLength);
  return wide;
}

bool NarrowFromWide(unsigned codePage, std::wstring_view wide, std::string& narrow) {
  narrow.clear();
  if (wide.empty()) return true;
  const int length = static_cast<int>(wide.size());
  // UTF-8 and UTF-7 take neither flag nor the lossy marker.
  const bool utf = codePage == CP_UTF8 || codePage == CP_UTF7;
  const DWORD flags = utf ? 0 : WC_NO_BEST_FIT_CHARS;
  BOOL lossy = FALSE;
  // The lossy flag is passed only for other code pages, because the call fails for UTF-8 or UTF-7
  // when it is given.
  BOOL* lossyOut = utf ? nullptr : &lossy;
  const int narrowLength =
      ::WideCharToMultiByte(codePage, flags, wide.data(), length, nullptr, 0, nullptr, lossyOut);
  // A character with no exact form sets lossy, because best fit is off and no look-alike is
  // substituted, so the whole conversion is refused and narrow stays empty.
  if (narrowLength <= 0 || lossy) return false;
  narrow.resize(static_cast<std::size_t>(narrowLength));
  ::WideCharToMultiByte(codePage, flags, wide.data(), length, narrow.data(), narrowLength, nullptr, nullptr);
  return true;
}

bool GbkFromWide(std::wstring_view wide, std::string& gbk) { return NarrowFromWide(kGbkCodePage, wide, gbk); }

std::string SystemErrorDescription(DWORD error) {
  char* buffer = nullptr;
  const DWORD length = ::FormatMessageA(
      FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS, nullptr,
      error, MAKELANGID(LANG_NEUTRAL, SUBLANG_DEFAULT), reinterpret_cast<char*>(&buffer), 0, nullptr);
  std::string text = length > 0 && buffer != nullptr ? std::string(buffer, length) : std::string();
  if (buffer != nullptr) ::LocalFree(buffer);
  while (!text.empty() && static_cast<unsigned char>(text.back()) <= ' ') text.pop_back();
  // A number the system has no text for, say N, yields "system error N".
  if (text.empty()) text = "system error " + std::to_string(error);
  return text;
}

}  // namespace morvik::win32
