// The platform's cryptography, for the stored form of the pass phrase.
#pragma once

#include "platform/types.h"

namespace kelvaron::platform {

constexpr DWORD kDerivedKeyBytes = 32;

// PBKDF2 with HMAC-SHA-256. Gives false when the platform could not do it.
bool DerivePbkdf2Sha256(const BYTE* secret, SIZE_T secretLength, const BYTE* salt,
                        SIZE_T saltLength, DWORD iterations, BYTE (&key)[kDerivedKeyBytes]);

// Fills buffer from the platform's random source; false on failure.
bool GenerateRandomBytes(BYTE* buffer, SIZE_T length);

}  // namespace kelvaron::platform
