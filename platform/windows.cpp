// The platform layer on Windows. Paths are UTF-8 and reach the system as
// UTF-16 through its wide calls (long ones with the "\\?\" prefix), so that
// neither the ANSI code page nor MAX_PATH limits them. A File holds the
// system's HANDLE in its int: Windows keeps handles within 32 bits so that
// they may be passed to 32-bit processes. Error codes are GetLastError's,
// and their texts the system's own (FormatMessageW).
#ifndef NOMINMAX
#define NOMINMAX
#endif
#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#include <windows.h>

#include <fcntl.h>
#include <io.h>
#include <shellapi.h>
#include <shlobj.h>

#include <algorithm>
#include <atomic>
#include <bit>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <memory>
#include <mutex>
#include <new>
#include <thread>
#include <utility>
#include <vector>

#include "platform/directories.h"
#include "platform/files.h"
#include "platform/system.h"
#include "platform/watch.h"

namespace brix::platform {
namespace {

HANDLE AsHandle(int native) { return reinterpret_cast<HANDLE>(static_cast<std::intptr_t>(native)); }

int AsNative(HANDLE handle) {
  return handle == INVALID_HANDLE_VALUE ? -1 : static_cast<int>(reinterpret_cast<std::intptr_t>(handle));
}

int LastError() {
  const DWORD error = ::GetLastError();
  // The two "name taken" codes of the system (CreateFileW's and
  // MoveFileExW's) are one error to Brix.
  if (error == ERROR_ALREADY_EXISTS) return ERROR_FILE_EXISTS;
  return error == 0 ? ERROR_GEN_FAILURE : int(error);
}

std::wstring Wide(const std::string& text) {
  if (text.empty()) return {};
  const int length = ::MultiByteToWideChar(CP_UTF8, 0, text.data(), int(text.size()), nullptr, 0);
  std::wstring wide(std::size_t(std::max(length, 0)), L'\0');
  if (length > 0) ::MultiByteToWideChar(CP_UTF8, 0, text.data(), int(text.size()), wide.data(), length);
  return wide;
}

std::string Narrow(const wchar_t* text, std::size_t size) {
  if (size == 0) return {};
  const int length = ::WideCharToMultiByte(CP_UTF8, 0, text, int(size), nullptr, 0, nullptr, nullptr);
  std::string narrow(std::size_t(std::max(length, 0)), '\0');
  if (length > 0) ::WideCharToMultiByte(CP_UTF8, 0, text, int(size), narrow.data(), length, nullptr, nullptr);
  return narrow;
}

std::string Narrow(const std::wstring& text) { return Narrow(text.data(), text.size()); }

// The path as the wide calls take it: made absolute (which also resolves
// "." and ".." and turns "/" into "\"), with the long-path prefix when it
// is longer than the old limit. Empty means the current directory.
std::wstring SystemPath(const std::string& path) {
  const std::wstring wide = Wide(path.empty() ? std::string(".") : path);
  if (wide.rfind(L"\\\\?\\", 0) == 0) return wide;
  const DWORD length = ::GetFullPathNameW(wide.c_str(), 0, nullptr, nullptr);
  if (length == 0) return wide;
  std::wstring full(length, L'\0');
  const DWORD written = ::GetFullPathNameW(wide.c_str(), length, full.data(), nullptr);
  if (written == 0 || written >= length) return wide;
  full.resize(written);
  if (full.size() < MAX_PATH - 12) return full;
  if (full.rfind(L"\\\\", 0) == 0) return L"\\\\?\\UNC\\" + full.substr(2);
  return L"\\\\?\\" + full;
}

constexpr DWORD kShareAll = FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE;

FileStatus StatusFrom(HANDLE handle, const BY_HANDLE_FILE_INFORMATION& info) {
  FileStatus status;
  const DWORD type = ::GetFileType(handle);
  if (type != FILE_TYPE_DISK) status.kind = FileKind::Other;
  else if (info.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) status.kind = FileKind::Directory;
  else status.kind = FileKind::Regular;
  status.size = status.kind == FileKind::Regular ? (std::uint64_t(info.nFileSizeHigh) << 32) | info.nFileSizeLow : 0;
  const bool readOnly = info.dwFileAttributes & FILE_ATTRIBUTE_READONLY;
  status.permissions = status.kind == FileKind::Directory ? 0777 : readOnly ? 0444 : 0666;
  status.device = info.dwVolumeSerialNumber;
  status.inode = (std::uint64_t(info.nFileIndexHigh) << 32) | info.nFileIndexLow;
  return status;
}

int StatusOfHandle(HANDLE handle, FileStatus& status) {
  if (::GetFileType(handle) != FILE_TYPE_DISK) {
    status = FileStatus{};
    return 0;
  }
  BY_HANDLE_FILE_INFORMATION info;
  if (!::GetFileInformationByHandle(handle, &info)) return LastError();
  status = StatusFrom(handle, info);
  return 0;
}

// Opens path with access (0 for its attributes only); directories too.
HANDLE OpenPath(const std::string& path, DWORD access) {
  if (path.empty()) {  // no name is no file, not the current directory
    ::SetLastError(ERROR_FILE_NOT_FOUND);
    return INVALID_HANDLE_VALUE;
  }
  return ::CreateFileW(SystemPath(path).c_str(), access, kShareAll, nullptr, OPEN_EXISTING,
                       FILE_FLAG_BACKUP_SEMANTICS, nullptr);
}

// The final path of an open file or directory, every link resolved.
std::wstring FinalPath(HANDLE handle) {
  std::wstring path(512, L'\0');
  for (int attempt = 0; attempt < 3; ++attempt) {
    const DWORD length = ::GetFinalPathNameByHandleW(handle, path.data(), DWORD(path.size()), FILE_NAME_NORMALIZED);
    // Wine answers a buffer too short with ERROR_MORE_DATA, not the length.
    if (length == 0 && ::GetLastError() == ERROR_MORE_DATA && path.size() < 32768) {
      path.resize(32768);
      continue;
    }
    if (length == 0) return {};
    if (length < path.size()) {
      path.resize(length);
      return path;
    }
    path.resize(length + 1);
  }
  return {};
}

// Whether the open file lies in folder or below it by its final path.
bool LiesWithin(HANDLE file, const std::string& folder) {
  HANDLE directory = OpenPath(folder.empty() ? std::string(".") : folder, 0);
  if (directory == INVALID_HANDLE_VALUE) return false;
  std::wstring within = FinalPath(directory);
  ::CloseHandle(directory);
  const std::wstring real = FinalPath(file);
  if (within.empty() || real.empty()) return false;
  if (within.back() != L'\\') within += L'\\';
  return real.size() > within.size() &&
         ::CompareStringOrdinal(real.data(), int(within.size()), within.data(), int(within.size()), TRUE) == CSTR_EQUAL;
}

// The hidden names of the open files of File::CreateUnnamed, by handle:
// what LinkUnnamed links from (GetFinalPathNameByHandleW fails on long
// paths under Wine).
struct UnnamedFiles {
  std::mutex mutex;
  std::map<int, std::wstring> names;
};

UnnamedFiles& Unnamed() {
  static UnnamedFiles files;
  return files;
}

void ForgetUnnamed(int native) {
  UnnamedFiles& files = Unnamed();
  std::lock_guard<std::mutex> lock(files.mutex);
  files.names.erase(native);
}

}  // namespace

// Files.

File::~File() { Close(); }

File::File(File&& other) noexcept : native_(std::exchange(other.native_, -1)) {}

File& File::operator=(File&& other) noexcept {
  if (this != &other) {
    Close();
    native_ = std::exchange(other.native_, -1);
  }
  return *this;
}

int File::Adopt(int fd, FileStatus& status, bool) {
  if (fd < 0) return LastError();
  if (const int error = StatusOfHandle(AsHandle(fd), status); error != 0) {
    ::CloseHandle(AsHandle(fd));
    return error;
  }
  native_ = fd;
  return 0;
}

int File::OpenForReading(const std::string& path, FileStatus& status) {
  Close();
  return Adopt(AsNative(OpenPath(path, GENERIC_READ)), status);
}

bool KernelResolvesBeneath() { return false; }

int File::OpenBeneath(const std::string& directory, const std::string& relative, FileStatus& status) {
  return OpenBeneathByWalk(directory, relative, status);
}

int File::OpenBeneathByWalk(const std::string& directory, const std::string& relative, FileStatus& status) {
  Close();
  if (relative.empty()) return ERROR_FILE_NOT_FOUND;
  // No absolute name, drive or stream (":"), and no ".." above the folder;
  // links are followed by the system and checked by where they end.
  const int outside = ErrorCode(SystemError::LeadsOutside);
  if (relative.front() == '/' || relative.front() == '\\' || relative.find(':') != std::string::npos) return outside;
  std::vector<std::string> parts;
  std::size_t begin = 0;
  while (begin <= relative.size()) {
    std::size_t end = relative.find_first_of("/\\", begin);
    if (end == std::string::npos) end = relative.size();
    const std::string name = relative.substr(begin, end - begin);
    if (name == "..") {
      if (parts.empty()) return outside;
      parts.pop_back();
    } else if (!name.empty() && name != ".") {
      parts.push_back(name);
    }
    begin = end + 1;
  }
  std::string path = directory.empty() ? std::string(".") : directory;
  for (const std::string& name : parts) path += "\\" + name;
  if (const int error = Adopt(AsNative(OpenPath(path, GENERIC_READ)), status); error != 0) return error;
  if (!LiesWithin(AsHandle(native_), directory)) {
    Close();
    return outside;
  }
  return 0;
}

int File::OpenWithin(const std::string& path, const std::string& folder, FileStatus& status) {
  if (const int error = OpenForReading(path, status); error != 0) return error;
  if (!LiesWithin(AsHandle(native_), folder)) {
    Close();
    return ErrorCode(SystemError::LeadsOutside);
  }
  return 0;
}

int File::OpenExistingForWriting(const std::string& path, FileStatus& status) {
  Close();
  return Adopt(AsNative(::CreateFileW(SystemPath(path).c_str(), GENERIC_WRITE, kShareAll, nullptr, OPEN_EXISTING,
                                      FILE_ATTRIBUTE_NORMAL, nullptr)),
               status);
}

int File::OpenForUpdate(const std::string& path) {
  Close();
  const HANDLE handle = ::CreateFileW(SystemPath(path).c_str(), GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ, nullptr,
                                      OPEN_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (handle == INVALID_HANDLE_VALUE) return LastError();
  native_ = AsNative(handle);
  return 0;
}

int File::CreateNew(const std::string& path) {
  Close();
  const HANDLE handle = ::CreateFileW(SystemPath(path).c_str(), GENERIC_READ | GENERIC_WRITE, kShareAll, nullptr,
                                      CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (handle == INVALID_HANDLE_VALUE) return LastError();
  native_ = AsNative(handle);
  return 0;
}

namespace {

// Whether the volume of the open file named name makes hard links, found
// out once per volume by making one (Wine does not say so in the volume's
// flags).
bool MakesHardLinks(HANDLE handle, const std::string& name) {
  static std::mutex mutex;
  static std::map<DWORD, bool> byVolume;
  BY_HANDLE_FILE_INFORMATION info;
  if (!::GetFileInformationByHandle(handle, &info)) return false;
  std::lock_guard<std::mutex> lock(mutex);
  auto [known, first] = byVolume.try_emplace(info.dwVolumeSerialNumber, false);
  if (first) {
    const std::wstring probe = SystemPath(name + ".link");
    known->second = ::CreateHardLinkW(probe.c_str(), SystemPath(name).c_str(), nullptr);
    if (known->second) ::DeleteFileW(probe.c_str());
  }
  return known->second;
}

}  // namespace

// Windows has no file without a name: a hidden one is made in directory,
// opened with FILE_FLAG_DELETE_ON_CLOSE, so that the system removes it when
// its handle closes (the process's death included) from its very creation
// on. LinkUnnamed gives the file a second name, a hard link, which outlives
// the first. Volumes without hard links (FAT) make no such file.
int File::CreateUnnamed(const std::string& directory) {
  Close();
  static std::atomic<unsigned> counter{0};
  const std::string folder = directory.empty() ? std::string(".") : directory;
  for (int attempt = 0; attempt < 100; ++attempt) {
    const std::string name = folder + "\\.brix-" + std::to_string(::GetCurrentProcessId()) + "-" +
                             std::to_string(counter.fetch_add(1)) + ".tmp";
    const HANDLE handle = ::CreateFileW(SystemPath(name).c_str(), GENERIC_READ | GENERIC_WRITE | DELETE, kShareAll,
                                        nullptr, CREATE_NEW, FILE_ATTRIBUTE_NORMAL | FILE_FLAG_DELETE_ON_CLOSE, nullptr);
    if (handle == INVALID_HANDLE_VALUE) {
      const int error = LastError();
      if (error == ERROR_FILE_EXISTS) continue;
      return error;
    }
    if (!MakesHardLinks(handle, name)) {
      ::CloseHandle(handle);
      return ErrorCode(SystemError::NotSupported);
    }
    native_ = AsNative(handle);
    UnnamedFiles& files = Unnamed();
    std::lock_guard<std::mutex> lock(files.mutex);
    files.names[native_] = SystemPath(name);
    return 0;
  }
  return ERROR_FILE_EXISTS;
}

int File::LinkUnnamed(const std::string& path) const {
  std::wstring current;
  {
    UnnamedFiles& files = Unnamed();
    std::lock_guard<std::mutex> lock(files.mutex);
    const auto named = files.names.find(native_);
    if (named == files.names.end()) return ErrorCode(SystemError::NotSupported);
    current = named->second;
  }
  return ::CreateHardLinkW(SystemPath(path).c_str(), current.c_str(), nullptr) ? 0 : LastError();
}

int File::Status(FileStatus& status) const { return StatusOfHandle(AsHandle(native_), status); }

int File::ReadExactly(void* data, std::size_t size) {
  char* at = static_cast<char*>(data);
  std::size_t done = 0;
  while (done < size) {
    const DWORD want = DWORD(std::min<std::size_t>(size - done, 1u << 30));
    DWORD got = 0;
    if (!::ReadFile(AsHandle(native_), at + done, want, &got, nullptr)) return LastError();
    if (got == 0) return ErrorCode(SystemError::InputOutput);
    done += got;
  }
  return 0;
}

int File::ReadExactlyAt(void* data, std::size_t size, std::uint64_t offset) {
  char* at = static_cast<char*>(data);
  std::size_t done = 0;
  while (done < size) {
    const DWORD want = DWORD(std::min<std::size_t>(size - done, 1u << 30));
    const std::uint64_t from = offset + done;
    OVERLAPPED where{};
    where.Offset = DWORD(from & 0xFFFFFFFFu);
    where.OffsetHigh = DWORD(from >> 32);
    DWORD got = 0;
    if (!::ReadFile(AsHandle(native_), at + done, want, &got, &where)) {
      const int error = LastError();
      return error == ERROR_HANDLE_EOF ? ErrorCode(SystemError::InputOutput) : error;
    }
    if (got == 0) return ErrorCode(SystemError::InputOutput);
    done += got;
  }
  return 0;
}

int File::ReadSome(void* data, std::size_t size, std::size_t& got) {
  got = 0;
  DWORD read = 0;
  if (!::ReadFile(AsHandle(native_), data, DWORD(std::min<std::size_t>(size, 1u << 30)), &read, nullptr)) {
    // A pipe whose writer is gone has ended.
    const int error = LastError();
    return error == ERROR_BROKEN_PIPE || error == ERROR_HANDLE_EOF ? 0 : error;
  }
  got = read;
  return 0;
}

int File::WriteAll(const void* data, std::size_t size) {
  const char* at = static_cast<const char*>(data);
  std::size_t done = 0;
  while (done < size) {
    const DWORD want = DWORD(std::min<std::size_t>(size - done, 1u << 30));
    DWORD put = 0;
    if (!::WriteFile(AsHandle(native_), at + done, want, &put, nullptr)) return LastError();
    if (put == 0) return ErrorCode(SystemError::InputOutput);
    done += put;
  }
  return 0;
}

// Windows keeps one permission of its own: read-only, when no one may write.
int File::SetPermissions(int permissions) {
  FILE_BASIC_INFO basic;
  if (!::GetFileInformationByHandleEx(AsHandle(native_), FileBasicInfo, &basic, sizeof basic)) return LastError();
  const DWORD before = basic.FileAttributes;
  if (permissions & 0222) basic.FileAttributes &= ~DWORD(FILE_ATTRIBUTE_READONLY);
  else basic.FileAttributes |= FILE_ATTRIBUTE_READONLY;
  if (basic.FileAttributes == before) return 0;
  if (basic.FileAttributes == 0) basic.FileAttributes = FILE_ATTRIBUTE_NORMAL;
  return ::SetFileInformationByHandle(AsHandle(native_), FileBasicInfo, &basic, sizeof basic) ? 0 : LastError();
}

int File::Sync() {
  if (::FlushFileBuffers(AsHandle(native_))) return 0;
  // Consoles and pipes cannot be flushed: they count as synced.
  const int error = LastError();
  return error == ERROR_INVALID_HANDLE || error == ERROR_INVALID_FUNCTION ? 0 : error;
}

int File::SyncFileSystem() const { return ErrorCode(SystemError::NotSupported); }

void File::StartWriteback() const {}

int File::Close() {
  if (native_ < 0) return 0;
  ForgetUnnamed(native_);
  const bool closed = ::CloseHandle(AsHandle(native_));
  native_ = -1;
  return closed ? 0 : LastError();
}

int StatusOf(const std::string& path, FileStatus& status) {
  const HANDLE handle = OpenPath(path, 0);
  if (handle == INVALID_HANDLE_VALUE) return LastError();
  const int error = StatusOfHandle(handle, status);
  ::CloseHandle(handle);
  return error;
}

// Links are rare on Windows and made only by privileged users: a path is
// taken as it is.
int ResolveLinks(const std::string& path, std::string& resolved) {
  resolved = path;
  return 0;
}

int CheckWritable(const std::string& path) {
  const HANDLE handle = ::CreateFileW(SystemPath(path).c_str(), GENERIC_WRITE, kShareAll, nullptr, OPEN_EXISTING,
                                      FILE_FLAG_BACKUP_SEMANTICS, nullptr);
  if (handle == INVALID_HANDLE_VALUE) return LastError();
  ::CloseHandle(handle);
  return 0;
}

int RenameFile(const std::string& from, const std::string& to) {
  const std::wstring source = SystemPath(from), target = SystemPath(to);
  // A file another program holds open for a moment (a virus scanner, the
  // indexer, a viewer reloading it, another of our threads replacing the
  // same target) refuses the replacement until it lets go: tried again for
  // at most about a second in all, as such holds last milliseconds, before
  // the failure is the caller's.
  DWORD wait = 10;
  for (int attempt = 0;; ++attempt) {
    if (::MoveFileExW(source.c_str(), target.c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH)) return 0;
    const DWORD error = ::GetLastError();
    if ((error != ERROR_ACCESS_DENIED && error != ERROR_SHARING_VIOLATION) || attempt == 6) return LastError();
    ::Sleep(wait);
    wait *= 2;  // 10 + 20 + ... + 320 ms
  }
}

int RemoveFile(const std::string& path) { return ::DeleteFileW(SystemPath(path).c_str()) ? 0 : LastError(); }

// Directories.

namespace {

// Calls take(name, data) for every entry of the directory at path, "." and
// ".." left out. 0 or the system's error code.
template <typename Take>
int EachEntry(const std::string& path, Take take) {
  std::wstring pattern = SystemPath(path);
  if (!pattern.empty() && pattern.back() != L'\\') pattern += L'\\';
  pattern += L'*';
  WIN32_FIND_DATAW data;
  const HANDLE find =
      ::FindFirstFileExW(pattern.c_str(), FindExInfoBasic, &data, FindExSearchNameMatch, nullptr, FIND_FIRST_EX_LARGE_FETCH);
  if (find == INVALID_HANDLE_VALUE) {
    const int error = LastError();
    return error == ERROR_FILE_NOT_FOUND ? 0 : error;  // an empty drive root
  }
  int error = 0;
  do {
    const std::wstring_view name = data.cFileName;
    if (name == L"." || name == L"..") continue;
    take(Narrow(data.cFileName, name.size()), data);
  } while (::FindNextFileW(find, &data));
  if (::GetLastError() != ERROR_NO_MORE_FILES) error = LastError();
  ::FindClose(find);
  return error;
}

}  // namespace

int ListDirectory(const std::string& path, bool followLink, std::vector<DirectoryEntry>& entries) {
  entries.clear();
  const DWORD attributes = ::GetFileAttributesW(SystemPath(path).c_str());
  if (attributes == INVALID_FILE_ATTRIBUTES) return LastError();
  if (!(attributes & FILE_ATTRIBUTE_DIRECTORY)) return ERROR_DIRECTORY;
  if (!followLink && (attributes & FILE_ATTRIBUTE_REPARSE_POINT)) return ERROR_CANT_RESOLVE_FILENAME;
  const std::string folder = path.empty() || path.back() == '/' || path.back() == '\\' ? path : path + "\\";
  const int error = EachEntry(path, [&](std::string name, const WIN32_FIND_DATAW& data) {
    if (name.empty() || name.front() == '.') return;
    DirectoryEntry listed{std::move(name), FileStatus{}};
    if (data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) {
      // A link to a directory is not followed.
      listed.status.kind = data.dwFileAttributes & FILE_ATTRIBUTE_REPARSE_POINT ? FileKind::Other : FileKind::Directory;
    } else {
      // The file's identity needs its handle; a link counts by its target
      // when that is a regular file.
      FileStatus status;
      if (StatusOf(folder + listed.name, status) != 0) return;
      listed.status = status;
      if (status.kind != FileKind::Regular && (data.dwFileAttributes & FILE_ATTRIBUTE_REPARSE_POINT))
        listed.status.kind = FileKind::Other;
    }
    entries.push_back(std::move(listed));
  });
  if (error != 0) {
    entries.clear();
    return error;
  }
  std::sort(entries.begin(), entries.end(),
            [](const DirectoryEntry& a, const DirectoryEntry& b) { return a.name < b.name; });
  return 0;
}

int MakeParentDirectories(const std::string& path) {
  const std::filesystem::path parent = std::filesystem::path(Wide(path)).parent_path();
  if (parent.empty()) return 0;
  std::error_code error;
  std::filesystem::create_directories(parent, error);
  return error.value();
}

// A user's folders are private to them by their place on Windows.
int MakePrivateParentDirectories(const std::string& path) { return MakeParentDirectories(path); }

bool IsWritableDirectory(const std::string& path) {
  // A probe of this process that goes as it is closed.
  const std::string probe = WithNativeSeparator(path) + ".brix-write-probe-" + std::to_string(::GetCurrentProcessId());
  const HANDLE handle = ::CreateFileW(SystemPath(probe).c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                                      FILE_ATTRIBUTE_TEMPORARY | FILE_FLAG_DELETE_ON_CLOSE, nullptr);
  if (handle == INVALID_HANDLE_VALUE) return false;
  ::CloseHandle(handle);
  return true;
}

std::string UserConfigDirectory() {
  PWSTR path = nullptr;
  std::string folder;
  if (SUCCEEDED(::SHGetKnownFolderPath(FOLDERID_RoamingAppData, KF_FLAG_CREATE, nullptr, &path))) {
    folder = Narrow(std::wstring(path));
  }
  ::CoTaskMemFree(path);
  return folder;
}

std::string WithNativeSeparator(std::string folder) {
  if (!folder.empty() && folder.back() != '\\' && folder.back() != '/') folder += '\\';
  return folder;
}

int ListAllNames(const std::string& path, std::vector<std::string>& names) {
  names.clear();
  const int error = EachEntry(path, [&](std::string name, const WIN32_FIND_DATAW&) { names.push_back(std::move(name)); });
  if (error != 0) names.clear();
  return error;
}

// The system.

namespace {

// ERROR_DIRECTORY_NOT_SUPPORTED, which MinGW's headers lack: "An operation
// is not supported on a directory".
constexpr int kDirectoryNotSupported = 336;

}  // namespace

int ErrorCode(SystemError error) {
  switch (error) {
    case SystemError::IsDirectory: return kDirectoryNotSupported;
    case SystemError::Exists: return ERROR_FILE_EXISTS;
    case SystemError::NotSupported: return ERROR_NOT_SUPPORTED;
    case SystemError::InputOutput: return ERROR_IO_DEVICE;
    case SystemError::LeadsOutside: return ERROR_NOT_SAME_DEVICE;
    case SystemError::NotFound: return ERROR_FILE_NOT_FOUND;
    case SystemError::InvalidName: return ERROR_INVALID_NAME;
  }
  return ERROR_IO_DEVICE;
}

bool OutOfFileHandles(int errorCode) { return errorCode == ERROR_TOO_MANY_OPEN_FILES; }

std::string SystemErrorText(int errorCode) {
  wchar_t* buffer = nullptr;
  const DWORD flags = FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS;
  DWORD length = ::FormatMessageW(flags, nullptr, DWORD(errorCode), MAKELANGID(LANG_ENGLISH, SUBLANG_ENGLISH_US),
                                  reinterpret_cast<wchar_t*>(&buffer), 0, nullptr);
  if (length == 0)
    length = ::FormatMessageW(flags, nullptr, DWORD(errorCode), 0, reinterpret_cast<wchar_t*>(&buffer), 0, nullptr);
  if (length == 0 || !buffer) {
    // Windows' own text, for the systems (Wine) whose tables lack it.
    if (errorCode == kDirectoryNotSupported) return "An operation is not supported on a directory";
    return {};
  }
  std::string text = Narrow(buffer, length);
  ::LocalFree(buffer);
  // The system's texts end in a line break (and some in a full stop before
  // it); a message line has neither.
  while (!text.empty() && (text.back() == '\n' || text.back() == '\r' || text.back() == ' ' || text.back() == '.'))
    text.pop_back();
  if (text.size() > 512) text.resize(512);
  return text;
}

// Windows limits handles per process only by memory.
std::size_t OpenFileLimit() { return 16384; }

// Windows has no file size limit of the process, nor its signal.
void IgnoreFileSizeSignal() {}

std::uint64_t AddressSpaceLeft() { return UINT64_MAX; }

std::size_t UsableCores() {
  DWORD_PTR process = 0, system = 0;
  if (::GetProcessAffinityMask(::GetCurrentProcess(), &process, &system) && process != 0)
    return std::size_t(std::popcount(std::uint64_t(process)));
  return std::max(1u, std::thread::hardware_concurrency());
}

std::uint64_t ProcessId() { return ::GetCurrentProcessId(); }

namespace {

struct ThreadStart {
  void (*run)(void*);
  void* argument;
};

DWORD WINAPI RunThread(void* start) {
  const ThreadStart what = *static_cast<ThreadStart*>(start);
  delete static_cast<ThreadStart*>(start);
  what.run(what.argument);
  return 0;
}

}  // namespace

bool StartDetachedThread(void (*run)(void*), void* argument, std::size_t stackSize) {
  auto* start = new (std::nothrow) ThreadStart{run, argument};
  if (!start) return false;
  const HANDLE thread = ::CreateThread(nullptr, stackSize, &RunThread, start, STACK_SIZE_PARAM_IS_A_RESERVATION, nullptr);
  if (!thread) {
    delete start;
    return false;
  }
  ::CloseHandle(thread);
  return true;
}

std::vector<std::string> ProgramArguments(int argc, char** argv) {
  // argv is in the ANSI code page; the wide command line holds what was typed.
  int count = 0;
  wchar_t** wide = ::CommandLineToArgvW(::GetCommandLineW(), &count);
  std::vector<std::string> arguments;
  if (!wide || count != argc) {
    if (wide) ::LocalFree(wide);
    for (int i = 0; i < argc; ++i) arguments.emplace_back(argv[i]);
    return arguments;
  }
  for (int i = 0; i < count; ++i) arguments.push_back(Narrow(std::wstring(wide[i])));
  ::LocalFree(wide);
  return arguments;
}

void UseBinaryStandardStreams() {
  // Without it every "\n" written to stdout or stderr would become CR LF.
  _setmode(_fileno(stdin), _O_BINARY);
  _setmode(_fileno(stdout), _O_BINARY);
  _setmode(_fileno(stderr), _O_BINARY);
}

namespace {

UINT g_outputCodePage = 0;  // the console's, to be restored; 0 for none

void RestoreConsoleCodePage() { ::SetConsoleOutputCP(g_outputCodePage); }

}  // namespace

void UseUtf8Console() {
  const UINT codePage = ::GetConsoleOutputCP();  // 0 without a console
  if (codePage == 0 || codePage == CP_UTF8 || g_outputCodePage != 0) return;
  if (!::SetConsoleOutputCP(CP_UTF8)) return;
  g_outputCodePage = codePage;
  std::atexit(RestoreConsoleCodePage);
}

bool IsTerminal(std::FILE* stream) { return stream && _isatty(_fileno(stream)) != 0; }

// Directory watch: ReadDirectoryChangesW on each directory, all completing
// on one I/O completion port, which a stop signal posts to as well.
namespace {

constexpr ULONG_PTR kStopKey = 1;

std::string JoinWatchPath(const std::string& directory, const std::string& name) {
  if (directory.empty()) return name;
  const char last = directory.back();
  return last == '/' || last == '\\' ? directory + name : directory + "\\" + name;
}
std::atomic<bool> g_stopRequested{false};
std::atomic<HANDLE> g_stopPort{nullptr};

BOOL WINAPI OnConsoleControl(DWORD type) {
  if (type != CTRL_C_EVENT && type != CTRL_BREAK_EVENT && type != CTRL_CLOSE_EVENT) return FALSE;
  g_stopRequested = true;
  if (const HANDLE port = g_stopPort.load()) ::PostQueuedCompletionStatus(port, 0, kStopKey, nullptr);
  return TRUE;
}

constexpr DWORD kWatchedChanges =
    FILE_NOTIFY_CHANGE_FILE_NAME | FILE_NOTIFY_CHANGE_DIR_NAME | FILE_NOTIFY_CHANGE_LAST_WRITE | FILE_NOTIFY_CHANGE_SIZE;

}  // namespace

struct DirectoryWatch::State {
  struct Entry {
    std::string directory;
    HANDLE handle = INVALID_HANDLE_VALUE;
    OVERLAPPED overlapped{};
    bool pending = false;
    alignas(DWORD) unsigned char buffer[64 * 1024];
  };
  HANDLE port = nullptr;
  std::vector<std::unique_ptr<Entry>> entries;

  bool Read(Entry& entry) {
    entry.overlapped = OVERLAPPED{};
    entry.pending = ::ReadDirectoryChangesW(entry.handle, entry.buffer, sizeof entry.buffer, FALSE, kWatchedChanges,
                                            nullptr, &entry.overlapped, nullptr) != 0;
    return entry.pending;
  }
  void Close(Entry& entry) {
    if (entry.pending) {
      DWORD bytes = 0;
      ::CancelIoEx(entry.handle, &entry.overlapped);
      ::GetOverlappedResult(entry.handle, &entry.overlapped, &bytes, TRUE);
      entry.pending = false;
    }
    if (entry.handle != INVALID_HANDLE_VALUE) ::CloseHandle(entry.handle);
    entry.handle = INVALID_HANDLE_VALUE;
  }
};

DirectoryWatch::DirectoryWatch() : state_(std::make_unique<State>()) {
  state_->port = ::CreateIoCompletionPort(INVALID_HANDLE_VALUE, nullptr, 0, 1);
  if (state_->port) g_stopPort = state_->port;
}

DirectoryWatch::~DirectoryWatch() {
  HANDLE expected = state_->port;
  g_stopPort.compare_exchange_strong(expected, nullptr);
  for (auto& entry : state_->entries) state_->Close(*entry);
  if (state_->port) ::CloseHandle(state_->port);
}

int DirectoryWatch::Add(const std::string& directory) {
  if (!state_->port) return ERROR_NOT_SUPPORTED;
  for (const auto& entry : state_->entries)
    if (entry->directory == directory && entry->handle != INVALID_HANDLE_VALUE) return 0;
  auto entry = std::make_unique<State::Entry>();
  entry->directory = directory;
  entry->handle = ::CreateFileW(SystemPath(directory.empty() ? "." : directory).c_str(), FILE_LIST_DIRECTORY,
                                FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr, OPEN_EXISTING,
                                FILE_FLAG_BACKUP_SEMANTICS | FILE_FLAG_OVERLAPPED, nullptr);
  if (entry->handle == INVALID_HANDLE_VALUE) return LastError();
  if (!::CreateIoCompletionPort(entry->handle, state_->port, reinterpret_cast<ULONG_PTR>(entry.get()), 0) ||
      !state_->Read(*entry)) {
    const int error = LastError();
    state_->Close(*entry);
    return error;
  }
  state_->entries.push_back(std::move(entry));
  return 0;
}

WatchWait DirectoryWatch::Wait(int timeoutMs, std::vector<DirectoryChange>& changes) {
  if (!state_->port) return WatchWait::Failed;
  if (g_stopRequested) return WatchWait::Stopped;
  bool any = false;
  DWORD timeout = timeoutMs < 0 ? INFINITE : DWORD(timeoutMs);
  for (;;) {
    DWORD bytes = 0;
    ULONG_PTR key = 0;
    OVERLAPPED* overlapped = nullptr;
    const BOOL done = ::GetQueuedCompletionStatus(state_->port, &bytes, &key, &overlapped, timeout);
    if (g_stopRequested || key == kStopKey) return WatchWait::Stopped;
    if (!overlapped) break;  // timed out: what came so far is the answer
    auto* entry = reinterpret_cast<State::Entry*>(key);
    entry->pending = false;
    any = true;
    if (!done) {
      // The directory is gone (or cannot be read any more).
      DirectoryChange change;
      change.directory = entry->directory;
      changes.push_back(std::move(change));
      state_->Close(*entry);
    } else if (bytes == 0) {
      DirectoryChange change;  // more changes than the buffer holds
      change.lost = true;
      changes.push_back(std::move(change));
    } else {
      for (DWORD at = 0;;) {
        const auto* info = reinterpret_cast<const FILE_NOTIFY_INFORMATION*>(entry->buffer + at);
        DirectoryChange change;
        change.directory = entry->directory;
        change.name = Narrow(info->FileName, info->FileNameLength / sizeof(wchar_t));
        if (info->Action == FILE_ACTION_ADDED || info->Action == FILE_ACTION_RENAMED_NEW_NAME) {
          const DWORD attributes = ::GetFileAttributesW(SystemPath(JoinWatchPath(entry->directory, change.name)).c_str());
          change.isDirectory = attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY);
        }
        changes.push_back(std::move(change));
        if (info->NextEntryOffset == 0) break;
        at += info->NextEntryOffset;
      }
    }
    if (entry->handle != INVALID_HANDLE_VALUE && !state_->Read(*entry)) {
      DirectoryChange change;
      change.directory = entry->directory;
      changes.push_back(std::move(change));
      state_->Close(*entry);
    }
    timeout = 0;  // take whatever else has come, then answer
  }
  return any ? WatchWait::Changes : WatchWait::TimedOut;
}

void CatchStopSignals() { ::SetConsoleCtrlHandler(OnConsoleControl, TRUE); }

bool StopRequested() { return g_stopRequested; }

}  // namespace brix::platform
