/*
 * Checks key derivation against known results and refused arguments, and random bytes for being
 * filled in at all. Derived keys are compared as hex text, so a mismatch prints readably.
 */
#include "platform/crypto.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

namespace kelvaron::platform {
namespace {

std::string Hex(const BYTE* bytes, std::size_t length) {
  static const char kDigits[] = "0123456789abcdef";
  std::string hex;
  for (std::size_t i = 0; i < length; ++i) {
    // The high half goes first, as in the expected strings: 0xAC becomes "ac".
    hex += kDigits[bytes[i] >> 4];
    hex += kDigits[bytes[i] & 0xF];
  }
  return hex;
}

const BYTE* Bytes(const char* text) { return reinterpret_cast<const BYTE*>(text); }

TEST(Pbkdf2Test, MatchesPublishedVectors) {
  // RFC 7914 section 11 (PBKDF2-HMAC-SHA256), the first 32 bytes of each.
  const struct {
    const char* secret;
    const char* salt;
    DWORD iterations;
    const char* key;
  } cases[] = {
      {"passwd", "salt", 1, "55a1fa4ae808556f7f2768adb58865222bdc39ffaea92a38ec66276b6d81d7a5"},
      {"Password", "NaCl", 80000,
       "4ddcd8f60b98be21830cee5ef22701f9641a4418d04c0414aeff08876b34ab56"},
  };
  for (const auto& sample : cases) {
    BYTE key[kDerivedKeyBytes];
    // An assertion, because after a failure the key might hold nothing that was written.
    ASSERT_TRUE(DerivePbkdf2Sha256(Bytes(sample.secret), std::strlen(sample.secret),
                                   Bytes(sample.salt), std::strlen(sample.salt), sample.iterations,
                                   key));
    EXPECT_EQ(Hex(key, sizeof key), sample.key);
  }
}

TEST(Pbkdf2Test, RefusesWhatItCannotDerive) {
  BYTE key[kDerivedKeyBytes];
  // Zero iterations are refused, and so is a null pointer with a length other than zero. Null with
  // length zero is just an empty secret or salt, and derives.
  EXPECT_FALSE(DerivePbkdf2Sha256(Bytes("a"), 1, Bytes("s"), 1, 0, key));
  EXPECT_FALSE(DerivePbkdf2Sha256(nullptr, 1, Bytes("s"), 1, 1, key));
  EXPECT_FALSE(DerivePbkdf2Sha256(Bytes("a"), 1, nullptr, 1, 1, key));
  EXPECT_TRUE(DerivePbkdf2Sha256(nullptr, 0, nullptr, 0, 1, key));
}

TEST(RandomBytesTest, FillsTheBuffer) {
  // Both buffers start as zeros, so a call that reported success but wrote nothing would leave
  // them equal. Two real fills match with a chance of 1 in 2^256.
  BYTE first[32] = {};
  BYTE second[32] = {};
  ASSERT_TRUE(GenerateRandomBytes(first, sizeof first));
  ASSERT_TRUE(GenerateRandomBytes(second, sizeof second));
  EXPECT_NE(std::memcmp(first, second, sizeof first), 0);
  EXPECT_TRUE(GenerateRandomBytes(nullptr, 0));
  EXPECT_FALSE(GenerateRandomBytes(nullptr, 1));
}

}  // namespace
}  // namespace kelvaron::platform
