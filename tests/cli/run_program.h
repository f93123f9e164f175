// Runs a built program (brix-convert, brix-inspect) as a child process and
// collects what it did.
#pragma once

#ifdef _WIN32
#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <windows.h>
#undef far  // old keywords of windows.h, names in the tests
#undef near
#else
#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>
#endif

#include <cwchar>
#include <filesystem>
#include <functional>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "tests/support/scene_builder.h"
#ifdef _WIN32
#include "platform/command_line.h"
#endif

namespace brix::test {

struct ProgramResult {
  int exitStatus = -1;  // -1 when the program did not exit normally
  std::string out;
  std::string err;
};

#ifdef _WIN32

inline std::wstring WideText(const std::string& text) {
  if (text.empty()) return {};
  const int length = ::MultiByteToWideChar(CP_UTF8, 0, text.data(), int(text.size()), nullptr, 0);
  std::wstring wide(std::size_t(length), L'\0');
  ::MultiByteToWideChar(CP_UTF8, 0, text.data(), int(text.size()), wide.data(), length);
  return wide;
}

// The program with args started as a child with CreateProcessW, in the
// working directory cwd (the caller's when empty), with env added to the
// caller's environment, stdout and stderr into the files given. The
// child's process handle, or nullptr.
inline HANDLE StartProgram(const std::string& program, const std::vector<std::string>& args, const std::string& outPath,
                           const std::string& errPath, const std::string& cwd = "",
                           const std::map<std::string, std::string>& env = {}) {
  std::wstring commandLine = platform::CommandLine(program, args);
  SECURITY_ATTRIBUTES inherited{sizeof(SECURITY_ATTRIBUTES), nullptr, TRUE};
  auto openStream = [&](const std::string& path) {
    return ::CreateFileW(WideText(path).c_str(), GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                         &inherited, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
  };
  const HANDLE out = openStream(outPath), err = openStream(errPath);
  // The caller's environment with env put over it.
  std::wstring block;
  if (wchar_t* strings = ::GetEnvironmentStringsW()) {
    for (const wchar_t* at = strings; *at; at += std::wcslen(at) + 1) {
      const std::wstring entry = at;
      bool replaced = false;
      for (const auto& [name, value] : env)
        if (_wcsnicmp(entry.c_str(), (WideText(name) + L"=").c_str(), name.size() + 1) == 0) replaced = true;
      if (!replaced) block += entry + L'\0';
    }
    ::FreeEnvironmentStringsW(strings);
  }
  for (const auto& [name, value] : env) block += WideText(name) + L"=" + WideText(value) + L'\0';
  block += L'\0';
  STARTUPINFOW startup{};
  startup.cb = sizeof startup;
  startup.dwFlags = STARTF_USESTDHANDLES;
  startup.hStdInput = ::GetStdHandle(STD_INPUT_HANDLE);
  startup.hStdOutput = out;
  startup.hStdError = err;
  PROCESS_INFORMATION process{};
  const std::wstring directory = WideText(cwd);
  const bool started = out != INVALID_HANDLE_VALUE && err != INVALID_HANDLE_VALUE &&
                       ::CreateProcessW(nullptr, commandLine.data(), nullptr, nullptr, TRUE, CREATE_UNICODE_ENVIRONMENT,
                                        block.data(), cwd.empty() ? nullptr : directory.c_str(), &startup, &process);
  if (out != INVALID_HANDLE_VALUE) ::CloseHandle(out);
  if (err != INVALID_HANDLE_VALUE) ::CloseHandle(err);
  if (!started) return nullptr;
  ::CloseHandle(process.hThread);
  return process.hProcess;
}

// The program with args, in the working directory cwd (the caller's when
// empty), stdout and stderr each into a file of its own; env holds extra
// variables. stdoutPath replaces the stdout file.
inline ProgramResult RunProgram(const std::string& program, const std::vector<std::string>& args,
                                const std::string& cwd = "", const std::map<std::string, std::string>& env = {},
                                const std::string& stdoutPath = "") {
  TempDir streams;
  const std::string outPath = stdoutPath.empty() ? streams.File("stdout") : stdoutPath;
  const std::string errPath = streams.File("stderr");
  ProgramResult result;
  if (const HANDLE process = StartProgram(program, args, outPath, errPath, cwd, env)) {
    DWORD code = 0;
    if (::WaitForSingleObject(process, INFINITE) == WAIT_OBJECT_0 && ::GetExitCodeProcess(process, &code))
      result.exitStatus = int(code);
    ::CloseHandle(process);
  }
  if (stdoutPath.empty()) result.out = ReadBytes(outPath);
  result.err = ReadBytes(errPath);
  return result;
}

#else

// The program with args started as a child, stdout and stderr into the
// files given; inChild runs in the child first (false: the child exits
// with 126). The child's pid, or -1.
inline pid_t StartProgram(const std::string& program, const std::vector<std::string>& args, const std::string& outPath,
                          const std::string& errPath, const std::function<bool()>& inChild = {}) {
  std::vector<std::string> argv{program};
  argv.insert(argv.end(), args.begin(), args.end());
  const pid_t pid = ::fork();
  if (pid == 0) {
    const int out = ::open(outPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    const int err = ::open(errPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    if (out < 0 || err < 0 || ::dup2(out, 1) < 0 || ::dup2(err, 2) < 0) ::_exit(126);
    if (inChild && !inChild()) ::_exit(126);
    std::vector<char*> raw;
    for (std::string& arg : argv) raw.push_back(arg.data());
    raw.push_back(nullptr);
    ::execv(raw[0], raw.data());
    ::_exit(127);
  }
  return pid;
}

// The program with args, in the working directory cwd (the caller's when
// empty), stdout and stderr each into a file of its own; env holds extra
// variables. stdoutPath replaces the stdout file (such as /dev/full).
inline ProgramResult RunProgram(const std::string& program, const std::vector<std::string>& args,
                                const std::string& cwd = "", const std::map<std::string, std::string>& env = {},
                                const std::string& stdoutPath = "") {
  TempDir streams;
  const std::string outPath = stdoutPath.empty() ? streams.File("stdout") : stdoutPath;
  const std::string errPath = streams.File("stderr");
  const pid_t pid = StartProgram(program, args, outPath, errPath, [&] {
    if (!cwd.empty() && ::chdir(cwd.c_str()) != 0) return false;
    for (const auto& [name, value] : env) ::setenv(name.c_str(), value.c_str(), 1);
    return true;
  });
  ProgramResult result;
  int status = 0;
  if (pid > 0 && ::waitpid(pid, &status, 0) == pid && WIFEXITED(status)) result.exitStatus = WEXITSTATUS(status);
  if (stdoutPath.empty()) result.out = ReadBytes(outPath);
  result.err = ReadBytes(errPath);
  return result;
}

#endif

// brix-convert with args, as RunProgram.
inline ProgramResult RunConvert(const std::vector<std::string>& args, const std::string& cwd = "",
                                const std::map<std::string, std::string>& env = {},
                                const std::string& stdoutPath = "") {
  return RunProgram(BRIX_CONVERT_PATH, args, cwd, env, stdoutPath);
}

// The folder from seen at to as well: a symbolic link, or on Windows (where
// links need a privilege) a copy.
inline void FolderAlsoAt(const std::string& from, const std::string& to) {
#ifdef _WIN32
  std::filesystem::copy(from, to, std::filesystem::copy_options::recursive);
#else
  std::filesystem::create_directory_symlink(from, to);
#endif
}

// Every file below a directory with its bytes, by relative path.
inline std::map<std::string, std::string> FilesBelow(const std::string& directory) {
  std::map<std::string, std::string> files;
  std::error_code error;
  for (const auto& entry : std::filesystem::recursive_directory_iterator(directory, error))
    if (entry.is_regular_file())
      files[std::filesystem::relative(entry.path(), directory).generic_string()] = ReadBytes(entry.path().string());
  return files;
}

// A log as brix-convert prints it: "\n" for every "\r\n".
inline std::string ConsoleLines(const std::string& log) {
  std::string out;
  for (std::size_t i = 0; i < log.size(); ++i)
    if (!(log[i] == '\r' && i + 1 < log.size() && log[i + 1] == '\n')) out += log[i];
  return out;
}

// The shell lines of the first "sh" block after a heading of a Markdown text.
inline std::vector<std::string> CommandsUnder(const std::string& text, const std::string& heading) {
  std::vector<std::string> commands;
  std::size_t at = text.find(heading);
  if (at == std::string::npos) return commands;
  at = text.find("```sh\n", at);
  if (at == std::string::npos) return commands;
  std::istringstream block(text.substr(at + 6, text.find("```", at + 6) - at - 6));
  for (std::string line; std::getline(block, line);)
    if (!line.empty()) commands.push_back(line);
  return commands;
}

// The words of a command line, split at blanks.
inline std::vector<std::string> Words(const std::string& line) {
  std::istringstream in(line);
  std::vector<std::string> words;
  for (std::string word; in >> word;) words.push_back(word);
  return words;
}

}  // namespace brix::test
