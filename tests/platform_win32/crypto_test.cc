// PBKDF2-HMAC-SHA-256 and the random source, from bcrypt.
#include "platform/crypto.h"

#include <gtest/gtest.h>
#include <windows.h>

#include <cstddef>
#include <cstring>
#include <string>

namespace kelvaron::platform {
namespace {

std::string Hex(const BYTE* bytes, SIZE_T length) {
  static const char kDigits[] = "0123456789abcdef";
  std::string text;
  for (SIZE_T i = 0; i < length; ++i) {
    // The high half comes first and small values keep their leading zero, so 0x0F gives "0f" and
    // the text is two digits for each byte.
    text += kDigits[bytes[i] >> 4];
    text += kDigits[bytes[i] & 0xF];
  }
  return text;
}

// The pointer goes into the string's own storage. A temporary, as in Bytes("salt"), lives to the
// end of the full call expression and no longer.
const BYTE* Bytes(const std::string& text) { return reinterpret_cast<const BYTE*>(text.data()); }

struct Vector {
  std::string secret;
  std::string salt;
  DWORD iterations;
  const char* key;
};

// The first two from RFC 7914 section 11; the others check a secret longer
// than a SHA-256 block (hashed first) and empty inputs, against Python's
// hashlib.pbkdf2_hmac.
TEST(Crypto, DerivesThePublishedKeys) {
  const Vector vectors[] = {
      {"passwd", "salt", 1, "55ac046e56e3089fec1691c22544b605f94185216dde0465e68b9d57c20dacbc"},
      {"Password", "NaCl", 80000,
       "4ddcd8f60b98be21830cee5ef22701f9641a4418d04c0414aeff08876b34ab56"},
      {std::string(100, 'k'), "salt", 2,
       "2c1357648009149f57e4d5544c3435bbca87a6b231300fa3abb2a89b50f56ec3"},
      {"passwd", "", 3, "3c39b942d11d1ee62b8bd848bc7afdc074c63d88ed89f554de16beafe7ca647a"},
      {"", "salt", 1, "f135c27993baf98773c5cdb40a5706ce6a345cde61b000a67858650cd6a324d7"},
  };
  for (const Vector& v : vectors) {
    BYTE key[kDerivedKeyBytes];
    ASSERT_TRUE(DerivePbkdf2Sha256(Bytes(v.secret), v.secret.size(), Bytes(v.salt), v.salt.size(),
                                   v.iterations, key))
        << v.secret;
    EXPECT_EQ(Hex(key, sizeof key), v.key) << v.secret << " / " << v.salt;
  }
}

TEST(Crypto, RefusesZeroIterationsAndLeavesNoKey) {
  BYTE key[kDerivedKeyBytes];
  std::memset(key, 0xAA, sizeof key);
  EXPECT_FALSE(DerivePbkdf2Sha256(Bytes("passwd"), 6, Bytes("salt"), 4, 0, key));
  EXPECT_EQ(Hex(key, sizeof key), std::string(std::size_t{2} * kDerivedKeyBytes, '0'));
}

TEST(Crypto, GivesDifferentRandomBytesEachTime) {
  BYTE first[32] = {};
  BYTE second[32] = {};
  ASSERT_TRUE(GenerateRandomBytes(first, sizeof first));
  ASSERT_TRUE(GenerateRandomBytes(second, sizeof second));
  // Two independent draws of 32 bytes would be equal with a chance of 1 in 2^256, so equal texts
  // mean a source that repeats itself.
  EXPECT_NE(Hex(first, sizeof first), Hex(second, sizeof second));
  // Both buffers start as zeros, so a call that reports success without writing shows here as 64
  // zero digits.
  EXPECT_NE(Hex(first, sizeof first), std::string(64, '0'));
  // Asking for no bytes succeeds, even with a null pointer.
  EXPECT_TRUE(GenerateRandomBytes(nullptr, 0));
}

}  // namespace
}  // namespace kelvaron::platform
