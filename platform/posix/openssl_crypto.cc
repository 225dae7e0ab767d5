// The platform's cryptography on Linux, from OpenSSL's libcrypto.
#include <openssl/evp.h>
#include <openssl/rand.h>

#include <climits>

#include "platform/crypto.h"

namespace kelvaron::platform {
namespace {

// OpenSSL takes lengths as int.
bool FitsInt(SIZE_T length) { return length <= static_cast<SIZE_T>(INT_MAX); }

// A buffer of no bytes may be given as nullptr.
const unsigned char* BytesOrEmpty(const BYTE* bytes) {
  // Static, so the pointer stays valid after the return. It is passed with length 0, so the byte
  // is not part of the input.
  static const unsigned char kNone = 0;
  return bytes != nullptr ? bytes : &kNone;
}

}  // namespace

bool DerivePbkdf2Sha256(const BYTE* secret, SIZE_T secretLength, const BYTE* salt,
                        SIZE_T saltLength, DWORD iterations, BYTE (&key)[kDerivedKeyBytes]) {
  // Null is accepted only together with length 0.
  if ((secret == nullptr && secretLength != 0) || (salt == nullptr && saltLength != 0)) {
    return false;
  }
  // These bounds must come before the int casts below, which could otherwise turn a large value
  // negative.
  if (!FitsInt(secretLength) || !FitsInt(saltLength) || iterations == 0 ||
      iterations > static_cast<DWORD>(INT_MAX)) {
    return false;
  }
  return PKCS5_PBKDF2_HMAC(reinterpret_cast<const char*>(BytesOrEmpty(secret)),
                           static_cast<int>(secretLength), BytesOrEmpty(salt),
                           static_cast<int>(saltLength), static_cast<int>(iterations), EVP_sha256(),
                           static_cast<int>(kDerivedKeyBytes), key) == 1;
}

// On false, earlier parts may already be filled, so the buffer's contents must not be used.
bool GenerateRandomBytes(BYTE* buffer, SIZE_T length) {
  if (buffer == nullptr) return length == 0;
  while (length > 0) {
    // 5368709120 bytes go in three parts: 2147483647 twice, then 1073741826.
    SIZE_T part = FitsInt(length) ? length : static_cast<SIZE_T>(INT_MAX);
    if (RAND_bytes(buffer, static_cast<int>(part)) != 1) return false;
    buffer += part;
    length -= part;
  }
  return true;
}

}  // namespace kelvaron::platform
