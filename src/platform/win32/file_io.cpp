#include "platform/file_io.hpp"

#include <windows.h>

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <string>

#include "base/errors.hpp"
#include "platform/win32/read_only.hpp"
#include "platform/win32/windows_text.hpp"

namespace morvik {

namespace {

// Binary throughout: no CR/LF translation, the bytes on disk are the
// caller's, exactly as the Linux client writes them.

[[noreturn]] void Fail(std::string_view action, const std::string& path, DWORD error) {
  throw EInOutError("Cannot " + std::string(action) + " file " + path + ": " +
                    win32::SystemErrorDescription(error));
}

class FileHandle {
 public:
  explicit FileHandle(HANDLE handle) : handle_(handle) {}
  FileHandle(const FileHandle&) = delete;
  FileHandle& operator=(const FileHandle&) = delete;
  ~FileHandle() {
    if (Valid()) ::CloseHandle(handle_);
  }
  bool Valid() const { return handle_ != INVALID_HANDLE_VALUE; }
  HANDLE Get() const { return handle_; }
  // Whether the close succeeded; a failed close may mean lost data.
  bool Close() {
    const HANDLE handle = handle_;
    handle_ = INVALID_HANDLE_VALUE;
    return ::CloseHandle(handle) != 0;
  }

 private:
  HANDLE handle_;
};

// Others may read, write, rename or delete the file meanwhile, as they may
// on POSIX.
constexpr DWORD kShareAll = FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE;

HANDLE Open(const std::wstring& path, DWORD access, DWORD disposition, DWORD flags = FILE_ATTRIBUTE_NORMAL) {
  return ::CreateFileW(path.c_str(), access, kShareAll, nullptr, disposition, flags, nullptr);
}

// The system's form of a path, refused when it could lead out of the folder
// it names: a ".." step, or a ':' after the drive (another drive, or a
// stream of the file). The client's paths are its own folder and a name, so
// a name made of outside text can never reach another file this way.
std::wstring SystemPath(const std::string& path) {
  const std::wstring wide = win32::WideFromGbk(path);
  bool escapes = wide.find(L':', 2) != std::wstring::npos;
  for (std::size_t start = 0; !escapes && start <= wide.size();) {
    const std::size_t end = std::min(wide.find_first_of(L"\\/", start), wide.size());
    escapes = wide.compare(start, end - start, L"..") == 0;
    start = end + 1;
  }
  if (escapes) throw EInOutError("Cannot use file " + path + ": the path leads out of its folder");
  return wide;
}

bool IsMissing(DWORD error) { return error == ERROR_FILE_NOT_FOUND || error == ERROR_PATH_NOT_FOUND; }

// Writes every byte; the error of the write that fell short, or 0.
DWORD WriteAll(HANDLE file, std::string_view bytes) {
  while (!bytes.empty()) {
    const DWORD chunk = static_cast<DWORD>(std::min<std::size_t>(bytes.size(), 1u << 30));
    DWORD written = 0;
    if (!::WriteFile(file, bytes.data(), chunk, &written, nullptr)) return ::GetLastError();
    if (written == 0) return ERROR_DISK_FULL;
    bytes.remove_prefix(written);
  }
  return 0;
}

std::optional<std::int64_t> SizeOf(HANDLE file) {
  LARGE_INTEGER size{};
  if (!::GetFileSizeEx(file, &size)) return std::nullopt;
  return size.QuadPart;
}

bool SeekTo(HANDLE file, std::int64_t offset) {
  LARGE_INTEGER position{};
  position.QuadPart = offset;
  return ::SetFilePointerEx(file, position, nullptr, FILE_BEGIN) != 0;
}

// The last byte of a file that is not empty.
std::optional<char> LastByte(HANDLE file, std::int64_t size) {
  if (size <= 0 || !SeekTo(file, size - 1)) return std::nullopt;
  char last = 0;
  DWORD got = 0;
  if (!::ReadFile(file, &last, 1, &got, nullptr) || got != 1) return std::nullopt;
  return last;
}

// A name in the file's folder that no other writer picks: the file's own
// name with the process and a counter after it.
std::string TemporaryNameFor(const std::string& path) {
  static std::atomic<unsigned> counter{0};
  return path + "." + std::to_string(::GetCurrentProcessId()) + "-" + std::to_string(counter++) + ".tmp";
}

// Rewrites an existing file where it is, for a folder that takes no new
// file: as safe as that allows, the content written, cut to length and
// flushed to disk.
void RewriteInPlace(const std::string& path, const std::wstring& widePath, std::string_view bytes) {
  FileHandle file(Open(widePath, GENERIC_WRITE, OPEN_EXISTING));
  if (!file.Valid()) Fail("write", path, ::GetLastError());
  if (const DWORD error = WriteAll(file.Get(), bytes)) Fail("write", path, error);
  if (!::SetEndOfFile(file.Get()) || !::FlushFileBuffers(file.Get())) Fail("write", path, ::GetLastError());
  if (!file.Close()) Fail("write", path, ::GetLastError());
}

}  // namespace

bool win32::IsReadOnlyFile(const std::wstring& path) {
  const DWORD attributes = ::GetFileAttributesW(path.c_str());
  return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_READONLY) != 0;
}

bool FileExists(const std::string& path) {
  std::wstring widePath;
  try {
    widePath = SystemPath(path);
  } catch (const EInOutError&) {
    return false;
  }
  const DWORD attributes = ::GetFileAttributesW(widePath.c_str());
  return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) == 0;
}

std::optional<std::string> ReadWholeFile(const std::string& path) {
  FileHandle file(Open(SystemPath(path), GENERIC_READ, OPEN_EXISTING));
  if (!file.Valid()) {
    const DWORD error = ::GetLastError();
    if (IsMissing(error)) return std::nullopt;
    Fail("open", path, error);
  }
  std::string content;
  if (const auto size = SizeOf(file.Get()); size && *size > 0)
    content.reserve(static_cast<std::size_t>(*size));
  char buffer[1 << 16];
  for (;;) {
    DWORD got = 0;
    if (!::ReadFile(file.Get(), buffer, sizeof buffer, &got, nullptr)) Fail("read", path, ::GetLastError());
    if (got == 0) break;
    content.append(buffer, got);
  }
  return content;
}

void AppendToFile(const std::string& path, std::string_view bytes) {
  const std::wstring widePath = SystemPath(path);
  if (win32::IsReadOnlyFile(widePath)) Fail("open", path, ERROR_ACCESS_DENIED);
  FileHandle file(Open(widePath, GENERIC_READ | GENERIC_WRITE, OPEN_ALWAYS));
  if (!file.Valid()) Fail("open", path, ::GetLastError());
  const std::optional<std::int64_t> sizeBefore = SizeOf(file.Get());
  if (!sizeBefore) Fail("open", path, ::GetLastError());

  std::string record(LineStartAfter(LastByte(file.Get(), *sizeBefore)));
  record.append(bytes);
  if (!SeekTo(file.Get(), *sizeBefore)) Fail("write", path, ::GetLastError());
  if (const DWORD error = WriteAll(file.Get(), record)) {
    // All or nothing: a line cut short by a full disk would swallow the
    // next record.
    if (SeekTo(file.Get(), *sizeBefore)) ::SetEndOfFile(file.Get());
    Fail("write", path, error);
  }
  if (!file.Close()) Fail("write", path, ::GetLastError());
}

void ReplaceFileAtomically(const std::string& path, std::string_view bytes, const ReplaceOptions& options) {
  const std::wstring widePath = SystemPath(path);
  const DWORD attributes = ::GetFileAttributesW(widePath.c_str());
  const bool existed = attributes != INVALID_FILE_ATTRIBUTES;
  if (!existed) {
    const DWORD error = ::GetLastError();
    if (!IsMissing(error) || !options.newFileMode) Fail("open", path, error);
  }
  if (existed && (attributes & FILE_ATTRIBUTE_DIRECTORY)) Fail("write", path, ERROR_ACCESS_DENIED);
  if (win32::IsReadOnlyFile(widePath)) Fail("write", path, ERROR_ACCESS_DENIED);

  const std::string temporary = TemporaryNameFor(path);
  const std::wstring wideTemporary = SystemPath(temporary);
  // The new content is the same file: it takes the old one's attributes.
  const DWORD newAttributes = existed ? (attributes & ~FILE_ATTRIBUTE_DIRECTORY) : FILE_ATTRIBUTE_NORMAL;
  FileHandle file(Open(wideTemporary, GENERIC_WRITE, CREATE_NEW, newAttributes));
  if (!file.Valid()) {
    const DWORD error = ::GetLastError();
    if (existed && error == ERROR_ACCESS_DENIED) return RewriteInPlace(path, widePath, bytes);
    Fail("create", temporary, error);
  }
  try {
    if (const DWORD error = WriteAll(file.Get(), bytes)) Fail("write", temporary, error);
    if (!::FlushFileBuffers(file.Get())) Fail("write", temporary, ::GetLastError());
    if (!file.Close()) Fail("write", temporary, ::GetLastError());
    if (!::MoveFileExW(wideTemporary.c_str(), widePath.c_str(),
                       MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH)) {
      Fail("write", path, ::GetLastError());
    }
  } catch (...) {
    if (file.Valid()) file.Close();
    ::DeleteFileW(wideTemporary.c_str());
    throw;
  }
}

}  // namespace morvik
