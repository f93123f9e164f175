// SHA-256 through Windows' CNG (BCrypt): a hash object of the system's
// SHA-256 provider.
#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#include <windows.h>

#include <bcrypt.h>

#include "platform/sha256.h"

namespace brix::platform {

struct Sha256::State {
  BCRYPT_ALG_HANDLE algorithm = nullptr;
  BCRYPT_HASH_HANDLE hash = nullptr;
  bool ok = false;

  State() {
    // The hash is created only if the provider opened. After a failure the handles not obtained
    // stay null, which the destructor tests for.
    ok = BCRYPT_SUCCESS(::BCryptOpenAlgorithmProvider(&algorithm, BCRYPT_SHA256_ALGORITHM, nullptr, 0)) &&
         BCRYPT_SUCCESS(::BCryptCreateHash(algorithm, &hash, nullptr, 0, nullptr, 0, 0));
  }
  ~State() {
    // The hash object goes before the provider it was created from.
    if (hash) ::BCryptDestroyHash(hash);
    if (algorithm) ::BCryptCloseAlgorithmProvider(algorithm, 0);
  }
  State(const State&) = delete;
  State& operator=(const State&) = delete;
};

Sha256::Sha256() : state_(std::make_unique<State>()) {}

Sha256::~Sha256() = default;

bool Sha256::Add(const void* data, std::size_t size) {
  const auto* bytes = static_cast<const unsigned char*>(data);
  while (state_->ok && size > 0) {
    // BCryptHashData takes a 32-bit length, so large input goes in pieces of at most 1 GiB: 2.5
    // GiB takes three calls.
    const ULONG take = size > (1u << 30) ? (1u << 30) : ULONG(size);
    // A failure sticks: the loop ends, and later calls of Add and Finish fail too.
    state_->ok = BCRYPT_SUCCESS(::BCryptHashData(state_->hash, const_cast<PUCHAR>(bytes), take, 0));
    bytes += take;
    size -= take;
  }
  return state_->ok;
}

std::string Sha256::Finish() {
  unsigned char hash[32];
  if (!state_->ok || !BCRYPT_SUCCESS(::BCryptFinishHash(state_->hash, hash, sizeof hash, 0))) return {};
  // A finished hash object takes no more data, so from here on Add returns false and Finish an
  // empty string.
  state_->ok = false;
  static const char hex[] = "0123456789abcdef";
  std::string digits;
  for (unsigned char byte : hash) {
    digits += hex[byte >> 4];
    digits += hex[byte & 15];
  }
  return digits;
}

}  // namespace brix::platform
