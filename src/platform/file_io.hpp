// Whole-file access for the files the client keeps: reading one, appending
// to one, and replacing one so that a crash or a full disk at any moment
// leaves either the old content whole or the new one whole. Every failure is
// an EInOutError naming what was refused, the file and the system's reason.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace morvik {

// Whether a regular file (or a link to one) is at the path.
bool FileExists(const std::string& path);

// The whole content of the file; nullopt when nothing is at the path. A file
// that is there but cannot be read raises.
std::optional<std::string> ReadWholeFile(const std::string& path);

// Appends the bytes at the end of the file, creating it first when it is not
// there (with the mode the process's umask leaves).
void AppendToFile(const std::string& path, std::string_view bytes);

struct ReplaceOptions {
  // The permission bits of a file that is not there yet; without them a
  // missing file raises rather than being created.
  std::optional<unsigned> newFileMode;
};

// Replaces the file's content by the bytes: they go to a temporary file in
// the same folder, which is flushed to disk and renamed over the file. An
// existing file keeps its permission bits (and its owner where the system
// lets us), and a file reached through a link is replaced where it really
// is, so the link stays a link.
void ReplaceFileAtomically(const std::string& path, std::string_view bytes,
                           const ReplaceOptions& options = {});

}  // namespace morvik
