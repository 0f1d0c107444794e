// The Windows platform layer's text at the system's boundary. The client's
// texts, paths included, are GBK bytes (the application folder is joined
// with GBK journal names), whatever the system's ANSI code page; the layer
// turns them into UTF-16 for the wide functions, with code page 936
// explicitly, so a folder named in Chinese works on every Windows.
#pragma once

#include <windows.h>

#include <string>
#include <string_view>

namespace morvik::win32 {

inline constexpr unsigned kGbkCodePage = 936;

// The UTF-16 form of GBK text; bytes that are no GBK become U+FFFD, which
// no file name holds, so such a path is refused by the system rather than
// taken for another.
std::wstring WideFromGbk(std::string_view gbk);

// The GBK form of UTF-16 text; false when a character has none.
bool GbkFromWide(std::wstring_view wide, std::string& gbk);

// The text of the code page given; false when a character has none.
bool NarrowFromWide(unsigned codePage, std::wstring_view wide, std::string& narrow);

// The system's description of an error number (GetLastError or WinSock),
// without its line end; the number itself when the system has none.
std::string SystemErrorDescription(DWORD error);

}  // namespace morvik::win32
