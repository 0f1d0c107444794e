// Test helpers: the GBK bytes of a UTF-8 literal, so that tests can be
// written with readable Chinese text, and the file-system path of the
// client's path text, which is GBK bytes (on Windows the platform layer reads
// it with code page 936). The system's own converter does the work: iconv on
// POSIX, code page 936 on Windows.
#pragma once

#include <filesystem>
#include <stdexcept>
#include <string>
#include <string_view>

#ifdef _WIN32
#include <windows.h>
#else
#include <iconv.h>
#endif

namespace morvik::testing {

#ifdef _WIN32

constexpr unsigned kGbkCodePage = 936;

inline std::string Gbk(std::string_view utf8) {
  if (utf8.empty()) return {};
  const int inLength = static_cast<int>(utf8.size());
  const int wideLength =
      ::MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, utf8.data(), inLength, nullptr, 0);
  if (wideLength <= 0) throw std::runtime_error("text is no UTF-8");
  std::wstring wide(static_cast<std::size_t>(wideLength), L'\0');
  ::MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, utf8.data(), inLength, wide.data(), wideLength);
  BOOL lossy = FALSE;
  const int outLength = ::WideCharToMultiByte(kGbkCodePage, WC_NO_BEST_FIT_CHARS, wide.data(), wideLength,
                                              nullptr, 0, nullptr, &lossy);
  if (outLength <= 0 || lossy) throw std::runtime_error("text has no GBK form");
  std::string out(static_cast<std::size_t>(outLength), '\0');
  ::WideCharToMultiByte(kGbkCodePage, WC_NO_BEST_FIT_CHARS, wide.data(), wideLength, out.data(), outLength,
                        nullptr, nullptr);
  return out;
}

inline std::filesystem::path FileSystemPath(std::string_view gbk) {
  std::wstring wide(gbk.size(), L'\0');
  const int length = ::MultiByteToWideChar(kGbkCodePage, 0, gbk.data(), static_cast<int>(gbk.size()),
                                           wide.data(), static_cast<int>(wide.size()));
  wide.resize(static_cast<std::size_t>(length > 0 ? length : 0));
  return wide;
}

inline std::string PathText(const std::filesystem::path& path) {
  const std::wstring wide = path.wstring();
  std::string gbk(wide.size() * 2, '\0');
  const int length = ::WideCharToMultiByte(kGbkCodePage, 0, wide.data(), static_cast<int>(wide.size()),
                                           gbk.data(), static_cast<int>(gbk.size()), nullptr, nullptr);
  gbk.resize(static_cast<std::size_t>(length > 0 ? length : 0));
  return gbk;
}

#else

inline std::string Gbk(std::string_view utf8) {
  iconv_t cd = iconv_open("GBK", "UTF-8");
  if (cd == reinterpret_cast<iconv_t>(-1)) throw std::runtime_error("no GBK converter");
  std::string out(utf8.size() * 2 + 4, '\0');
  char* in = const_cast<char*>(utf8.data());
  std::size_t inLeft = utf8.size();
  char* outPtr = out.data();
  std::size_t outLeft = out.size();
  const std::size_t result = iconv(cd, &in, &inLeft, &outPtr, &outLeft);
  iconv_close(cd);
  if (result == static_cast<std::size_t>(-1)) throw std::runtime_error("text has no GBK form");
  out.resize(out.size() - outLeft);
  return out;
}

inline std::filesystem::path FileSystemPath(std::string_view bytes) { return std::filesystem::path(bytes); }

inline std::string PathText(const std::filesystem::path& path) { return path.string(); }

#endif

}  // namespace morvik::testing
