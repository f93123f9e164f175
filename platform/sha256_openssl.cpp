// SHA-256 through OpenSSL's EVP interface.
#include <openssl/evp.h>

#include "platform/sha256.h"

namespace brix::platform {
namespace {

struct ContextFree {
  void operator()(EVP_MD_CTX* context) const { EVP_MD_CTX_free(context); }
};

}  // namespace

struct Sha256::State {
  std::unique_ptr<EVP_MD_CTX, ContextFree> context{EVP_MD_CTX_new()};
  // Reads context, so it must stay declared after it: members are initialized in that order.
  bool ok = context && EVP_DigestInit_ex(context.get(), EVP_sha256(), nullptr) == 1;
};

Sha256::Sha256() : state_(std::make_unique<State>()) {}

Sha256::~Sha256() = default;

bool Sha256::Add(const void* data, std::size_t size) {
  // Once an update fails, ok stays false, and no digest of partial input can come out of Finish.
  if (state_->ok && EVP_DigestUpdate(state_->context.get(), data, size) != 1) state_->ok = false;
  return state_->ok;
}

std::string Sha256::Finish() {
  unsigned char hash[EVP_MAX_MD_SIZE];
  unsigned int length = 0;
  // Sets length to the digest's real size, 32 bytes for SHA-256, within the larger buffer.
  if (!state_->ok || EVP_DigestFinal_ex(state_->context.get(), hash, &length) != 1) return {};
  state_->ok = false;
  static const char hex[] = "0123456789abcdef";
  std::string digits;
  for (unsigned int i = 0; i < length; ++i) {
    // High half first: the byte 0xA7 becomes "a7".
    digits += hex[hash[i] >> 4];
    digits += hex[hash[i] & 15];
  }
  return digits;
}

}  // namespace brix::platform
