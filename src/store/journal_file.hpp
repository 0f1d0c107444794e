// Whole-file operations on one journal file, each raising EInOutError when the
// system refuses it. Paths are full paths; the caller has checked the name.
#pragma once

#include <string>
#include <string_view>

namespace morvik::journal_file {

// Whether a regular file (or a link to one) is at the path.
bool Exists(const std::string& path);

// The whole content of the file.
std::string ReadAll(const std::string& path);

// Appends the bytes at the end of the file, creating it empty first when it
// is not there.
void Append(const std::string& path, std::string_view bytes);

// Replaces the file's content by the bytes so that a crash or a full disk at
// any moment leaves either the old content whole or the new one whole: the
// bytes go to a temporary file in the same folder, which is flushed to disk
// and then renamed over the file. The file keeps its permission bits.
void ReplaceAtomically(const std::string& path, std::string_view bytes);

}  // namespace morvik::journal_file
