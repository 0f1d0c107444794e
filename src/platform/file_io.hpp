// Whole-file access for the files the client keeps (the settings file and
// the journals): reading one, appending a record to one, and replacing one.
// No write ever leaves part of what it was given: after a full disk, a
// refused write or a crash the file holds either its old content or the new
// one. Every failure is an EInOutError naming what was refused, the file and
// the system's reason.
//
// A file that is there but may not be written is never written, whoever the
// process runs as: a file without any write permission bit counts as
// read-only even for a process that the system would let write anyway (as a
// read-only file is for every user of Windows).
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace morvik {

// What an append writes before its bytes so that they start a line of their
// own: CR LF after a last line without its line end (a torn line, left by a
// crash or an older fault); nothing after a CR or an LF, which already end a
// line for the loads and the purges, nor in an empty file. Both platforms'
// appends take it from here, so their files hold the same bytes.
std::string_view LineStartAfter(std::optional<char> lastByte);

// Whether a regular file (or a link to one) is at the path.
bool FileExists(const std::string& path);

// The whole content of the file; nullopt when nothing is at the path. A file
// that is there but cannot be read raises.
std::optional<std::string> ReadWholeFile(const std::string& path);

// Appends the bytes (one or more records, each ending in its line end) at
// the end of the file, creating it first when it is not there (with the
// mode the process's umask leaves).
//  - All or nothing: when the bytes cannot all be written (a full disk, a
//    size limit), the file is cut back to its length before the call and
//    the call raises.
//  - A new line: when the file's last line has no line end (left by a crash
//    or by another program), CR LF goes first, so that the bytes never join
//    that line. A file ending in CR or LF, or an empty one, gets nothing
//    before the bytes.
//  - A read-only file raises and is left as it is.
void AppendToFile(const std::string& path, std::string_view bytes);

struct ReplaceOptions {
  // The permission bits of a file that is not there yet; without them a
  // missing file raises rather than being created.
  std::optional<unsigned> newFileMode;
};

// Replaces the file's content by the bytes.
//  - Atomically where the folder allows it: the bytes go to a temporary file
//    in the file's folder, which is flushed to disk and renamed over the
//    file. An existing file keeps its permission bits (and its owner where
//    the system lets us), and a file reached through a link is replaced
//    where it really is, so the link stays a link.
//  - In place when no file can be created in the folder (a folder the user
//    may not write to) but the file itself may be written: the file is
//    rewritten, cut to the new length and flushed to disk; when that fails
//    part-way, its old bytes are put back before the call raises. Only a
//    crash in the middle of it can leave the file mixed.
//  - A read-only file raises and is left as it is; so does a missing file
//    in a folder where none can be created.
void ReplaceFileAtomically(const std::string& path, std::string_view bytes,
                           const ReplaceOptions& options = {});

}  // namespace morvik
