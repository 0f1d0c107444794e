// Whether a file carries Windows' read-only attribute. Every writer of the
// platform layer refuses such a file itself: Wine run by root would write it
// anyway, and the client must behave the same wherever it runs.
#pragma once

#include <string>

namespace morvik::win32 {

bool IsReadOnlyFile(const std::wstring& path);

}  // namespace morvik::win32
