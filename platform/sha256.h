// SHA-256 digests from the system's own cryptography: OpenSSL's libcrypto
// on POSIX systems (sha256_openssl.cpp), CNG (BCrypt) on Windows
// (sha256_bcrypt.cpp).
#pragma once

#include <cstddef>
#include <memory>
#include <string>

namespace brix::platform {

// A digest taken over bytes added piece by piece.
class Sha256 {
public:
  Sha256();
  ~Sha256();
  Sha256(const Sha256&) = delete;
  Sha256& operator=(const Sha256&) = delete;

  // False when the digest could not be started or taken further.
  bool Add(const void* data, std::size_t size);

  // The digest of everything added, as 64 lower-case hex digits; empty when
  // it failed.
  std::string Finish();

private:
  struct State;
  std::unique_ptr<State> state_;
};

}  // namespace brix::platform
