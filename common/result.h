// The one result of every operation below the runs: a value, or an error
// that says what went wrong, with which file, where in it and why. The
// readers, writers and output files return it; only the runs and the front
// ends turn an error into what the user sees (a log line, a message box, a
// line on stderr), so that the same failure reads the same everywhere.
#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <variant>

namespace brix {

enum class ErrorKind {
  CannotOpen,   // the file cannot be opened or created (missing, a folder, no permission)
  CannotRead,   // it opened, but reading it failed
  CannotWrite,  // writing, syncing or putting an output file in place failed
  Malformed,    // its content breaks its format
  TooLarge,     // it, or a count in it, is above what is accepted
  Refused,      // sound, but not something Brix may use (a name, a kind of file)
  OutOfMemory,  // memory ran out while it was read or written: the run stops
};

// Where in the file the error is.
enum class ErrorPlace {
  File,    // the file as a whole
  Offset,  // a byte offset, from 0
  Line,    // a line of a text file, from 1
  Mesh,    // a mesh of a scene, by its name (in Error::name)
};

struct Error {
  ErrorKind kind = ErrorKind::CannotRead;
  std::string file;  // the path as the operation was given it
  ErrorPlace place = ErrorPlace::File;
  std::uint64_t position = 0;  // the offset or line
  std::string name;            // the mesh (or other named part) concerned
  int systemCode = 0;          // the system's error code (errno), 0 for none
  std::string reason;          // what is wrong, one line; may be empty

  // Builders for the common forms.
  static Error System(ErrorKind kind, std::string file, int systemCode) {
    Error error;
    error.kind = kind;
    error.file = std::move(file);
    error.systemCode = systemCode;
    return error;
  }
  static Error At(ErrorKind kind, std::string file, std::string reason) {
    Error error;
    error.kind = kind;
    error.file = std::move(file);
    error.reason = std::move(reason);
    return error;
  }
  // Content that breaks its format, found where the file is not known: the
  // caller that knows it sets Error::file (InFile).
  static Error Malformed(std::string reason) { return At(ErrorKind::Malformed, {}, std::move(reason)); }
  static Error OutOfMemory(std::string file = {}) { return At(ErrorKind::OutOfMemory, std::move(file), {}); }
};

// A value of T or an Error. Result<void> carries no value.
template <typename T>
class [[nodiscard]] Result {
public:
  Result(T value) : state_(std::in_place_index<0>, std::move(value)) {}
  Result(Error error) : state_(std::in_place_index<1>, std::move(error)) {}

  bool ok() const { return state_.index() == 0; }
  explicit operator bool() const { return ok(); }

  T& value() & { return std::get<0>(state_); }
  const T& value() const& { return std::get<0>(state_); }
  T&& value() && { return std::get<0>(std::move(state_)); }
  T* operator->() { return &value(); }
  const T* operator->() const { return &value(); }
  T& operator*() & { return value(); }
  const T& operator*() const& { return value(); }

  const Error& error() const { return std::get<1>(state_); }
  Error& error() { return std::get<1>(state_); }

private:
  std::variant<T, Error> state_;
};

template <>
class [[nodiscard]] Result<void> {
public:
  Result() = default;
  Result(Error error) : error_(std::move(error)), ok_(false) {}

  bool ok() const { return ok_; }
  explicit operator bool() const { return ok_; }
  const Error& error() const { return error_; }
  Error& error() { return error_; }

private:
  Error error_;
  bool ok_ = true;
};

using Outcome = Result<void>;

// The result with the file of its error set to file, where it names none.
template <typename T>
Result<T> InFile(Result<T> result, const std::string& file) {
  if (!result && result.error().file.empty()) result.error().file = file;
  return result;
}

}  // namespace brix
