// The platform's cryptography on Linux, from OpenSSL's libcrypto. The
// library is loaded on first use, not with the program: only the pass
// phrase's commands need it, and loading it costs every other command about
// as much time as the rest of its start-up together.
#include <dlfcn.h>
#include <openssl/evp.h>
#include <openssl/opensslv.h>
#include <openssl/rand.h>

#include <climits>

#include "platform/crypto.h"

namespace kelvaron::platform {
namespace {

// OpenSSL takes lengths as int.
bool FitsInt(SIZE_T length) { return length <= static_cast<SIZE_T>(INT_MAX); }

// A buffer of no bytes may be given as nullptr.
const unsigned char* BytesOrEmpty(const BYTE* bytes) {
  static const unsigned char kNone = 0;
  return bytes != nullptr ? bytes : &kNone;
}

#define KELVARON_TEXT_OF(value) #value
#define KELVARON_TEXT(value) KELVARON_TEXT_OF(value)
// The name under which the system keeps the libcrypto of the headers'
// major version (OpenSSL keeps its interface within one major version).
constexpr const char* kLibraryName = "libcrypto.so." KELVARON_TEXT(OPENSSL_VERSION_MAJOR);
#undef KELVARON_TEXT
#undef KELVARON_TEXT_OF

// The three calls this layer makes, found in the library once; all null
// where the library or one of them cannot be found, so that each caller
// fails (and the pass phrase is then refused) rather than guessing.
struct CryptoCalls {
  decltype(&PKCS5_PBKDF2_HMAC) derive = nullptr;
  decltype(&EVP_sha256) sha256 = nullptr;
  decltype(&RAND_bytes) random = nullptr;
};

const CryptoCalls& Calls() {
  static const CryptoCalls calls = [] {
    CryptoCalls found;
    // Kept loaded for the rest of the process: the calls may be made until
    // the end.
    void* library = ::dlopen(kLibraryName, RTLD_NOW | RTLD_LOCAL);
    if (library == nullptr) return found;
    auto* derive =
        reinterpret_cast<decltype(&PKCS5_PBKDF2_HMAC)>(::dlsym(library, "PKCS5_PBKDF2_HMAC"));
    auto* sha256 = reinterpret_cast<decltype(&EVP_sha256)>(::dlsym(library, "EVP_sha256"));
    auto* random = reinterpret_cast<decltype(&RAND_bytes)>(::dlsym(library, "RAND_bytes"));
    if (derive != nullptr && sha256 != nullptr && random != nullptr) {
      found = CryptoCalls{derive, sha256, random};
    }
    return found;
  }();
  return calls;
}

}  // namespace

bool DerivePbkdf2Sha256(const BYTE* secret, SIZE_T secretLength, const BYTE* salt,
                        SIZE_T saltLength, DWORD iterations, BYTE (&key)[kDerivedKeyBytes]) {
  if ((secret == nullptr && secretLength != 0) || (salt == nullptr && saltLength != 0)) {
    return false;
  }
  if (!FitsInt(secretLength) || !FitsInt(saltLength) || iterations == 0 ||
      iterations > static_cast<DWORD>(INT_MAX)) {
    return false;
  }
  const CryptoCalls& calls = Calls();
  if (calls.derive == nullptr) return false;
  const EVP_MD* digest = calls.sha256();
  if (digest == nullptr) return false;
  return calls.derive(reinterpret_cast<const char*>(BytesOrEmpty(secret)),
                      static_cast<int>(secretLength), BytesOrEmpty(salt),
                      static_cast<int>(saltLength), static_cast<int>(iterations), digest,
                      static_cast<int>(kDerivedKeyBytes), key) == 1;
}

bool GenerateRandomBytes(BYTE* buffer, SIZE_T length) {
  if (buffer == nullptr) return length == 0;
  if (length > 0 && Calls().random == nullptr) return false;
  while (length > 0) {
    SIZE_T part = FitsInt(length) ? length : static_cast<SIZE_T>(INT_MAX);
    if (Calls().random(buffer, static_cast<int>(part)) != 1) return false;
    buffer += part;
    length -= part;
  }
  return true;
}

}  // namespace kelvaron::platform
