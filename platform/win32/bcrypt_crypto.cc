// The platform's cryptography on Windows: bcrypt's PBKDF2 and random source.
#include <windows.h>
// The bcrypt header needs the types that windows.h declares.
#include <bcrypt.h>

#include <climits>

#include "platform/crypto.h"
#include "platform/unique_resource.h"

namespace kelvaron::platform {
namespace {

bool Succeeded(::NTSTATUS status) { return status >= 0; }

struct CloseAlgorithm {
  void operator()(::BCRYPT_ALG_HANDLE handle) const {
    static_cast<void>(::BCryptCloseAlgorithmProvider(handle, 0));
  }
};

// An algorithm provider, closed on every path.
using AlgorithmProvider = UniqueResource<::BCRYPT_ALG_HANDLE, CloseAlgorithm>;

// bcrypt takes its inputs as mutable bytes; an empty input still gets a
// valid address.
::PUCHAR Input(const BYTE* bytes) {
  static BYTE nothing = 0;
  return const_cast<::PUCHAR>(bytes != nullptr ? bytes : &nothing);
}

}  // namespace

bool DerivePbkdf2Sha256(const BYTE* secret, SIZE_T secretLength, const BYTE* salt,
                        SIZE_T saltLength, DWORD iterations, BYTE (&key)[kDerivedKeyBytes]) {
  for (BYTE& byte : key) byte = 0;
  if (secretLength > ULONG_MAX || saltLength > ULONG_MAX) return false;
  AlgorithmProvider hmac;
  if (!Succeeded(::BCryptOpenAlgorithmProvider(hmac.Receive(), BCRYPT_SHA256_ALGORITHM, nullptr,
                                               BCRYPT_ALG_HANDLE_HMAC_FLAG))) {
    return false;
  }
  ::NTSTATUS const status = ::BCryptDeriveKeyPBKDF2(
      hmac.Get(), Input(secret), static_cast<::ULONG>(secretLength), Input(salt),
      static_cast<::ULONG>(saltLength), iterations, key, kDerivedKeyBytes, 0);
  if (!Succeeded(status)) {
    for (BYTE& byte : key) byte = 0;
    return false;
  }
  return true;
}

bool GenerateRandomBytes(BYTE* buffer, SIZE_T length) {
  if (length > 0 && buffer == nullptr) return false;
  // bcrypt fills at most ULONG_MAX bytes a call.
  while (length > 0) {
    ::ULONG const part = length > ULONG_MAX ? ULONG_MAX : static_cast<::ULONG>(length);
    if (!Succeeded(::BCryptGenRandom(nullptr, buffer, part, BCRYPT_USE_SYSTEM_PREFERRED_RNG))) {
      return false;
    }
    buffer += part;
    length -= part;
  }
  return true;
}

}  // namespace kelvaron::platform
