// The only place where the Windows shell turns the core's GBK bytes into
// the UTF-16 of the W functions and back. Code page 936 is named outright,
// so the windows read right whatever ANSI code page the system has.
#pragma once

#include <string>
#include <string_view>

namespace morvik::ui {

std::wstring FromGbk(std::string_view gbk);
std::string ToGbk(std::wstring_view text);

}  // namespace morvik::ui
