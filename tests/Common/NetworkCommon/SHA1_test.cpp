/*
 * Checks SHA1Digest and hmac_sha1 against fixed inputs with known results, each compared as the
 * base64 text of the 20-byte digest.
 */
#include <gtest/gtest.h>

#include "Common/NetworkCommon/SHA1.h"

namespace mirevo {
namespace {

// Inputs cover short text, text spanning blocks, a million bytes, empty text and UTF-8. Twenty
// digest bytes always base64 to 28 characters ending in one '='.
TEST(SHA1, DigestOfRfc3174TestsAsBase64) {
  struct Case {
    std::string text;
    const char* base64;
  };
  std::string repeated;
  // Ten copies of the 64-byte pattern make 640 bytes.
  for (int i = 0; i < 10; ++i) repeated += "0123456701234567012345670123456701234567012345670123456701234567";
  const Case cases[] = {
      {"abc", "qZk+NkcGgWq6PiVxeFDCbJzQ2J0="},
      {"abcdbcdecdefdefgefghfghighijhijkijkljklmklmnlmnomnopnopq", "hJg+RBw70m66rkqh+VEp5eVGcPE="},
      {std::string(1000000, 'a'), "NKqXPNTE2qT2Husr260nMWU0AW8="},
      {repeated, "3qNWos3dkMen7O3F67Vjk09GBFI="},
      {"", "2jmj7l5rSw0yVb/vlWAYkK/YBwk="},
      {"中文", "e+LS0gwQbu4INsm8K5OYkKeOj7M="},
  };
  for (const auto& c : cases) {
    const auto digest = SHA1::SHA1Digest(c.text);
    EXPECT_EQ(digest, c.base64) << c.text.substr(0, 20);
    EXPECT_EQ(digest.size(), 28u);
  }
  // Every byte counts, zero bytes included.
  EXPECT_NE(SHA1::SHA1Digest(std::string("abc\0", 4)), SHA1::SHA1Digest("abc"));
}

// Keys shorter than, equal to and longer than the 64-byte SHA-1 block are covered. 80-byte keys
// exceed the block and so are hashed first, and an empty key or message still gives a digest.
TEST(SHA1, HmacOfRfc2202TestsAsBase64) {
  struct Case {
    std::string key;
    std::string text;
    const char* base64;
  };
  std::string key25;
  // key25 holds the bytes 1 to 25 in order.
  for (int i = 1; i <= 25; ++i) key25.push_back(static_cast<char>(i));
  const Case cases[] = {
      {std::string(20, '\x0b'), "Hi There", "thcxhlUFcmTii8C2+zeMjvFGvgA="},
      {"Jefe", "what do ya want for nothing?", "7/zfauXrL6LSdBbV8YTfnCWafHk="},
      {std::string(20, '\xaa'), std::string(50, '\xdd'), "El1zQrmsEc2Ro5r0iqF7T2PxddM="},
      {key25, std::string(50, '\xcd'), "TJAH9AJiUMa8hBT5v1DIbC1yNdo="},
      {std::string(20, '\x0c'), "Test With Truncation", "TBoDQktV4H/n8nvh1Yu5MkqaWgQ="},
      {std::string(80, '\xaa'), "Test Using Larger Than Block-Size Key - Hash Key First",
       "qkrl4VJy0A6VcFY3zoo7Ve1AIRI="},
      {std::string(80, '\xaa'), "Test Using Larger Than Block-Size Key and Larger Than One Block-Size Data",
       "6OmdD0UjfXhta7qnllx4CLv/GpE="},
      {"", "", "+9sdGxiqbAgyS31ktx+3Y3BpDh0="},
      {"key", "", "9Cuw7rAY671Fl65yE3EexgdghD8="},
  };
  for (const auto& c : cases) EXPECT_EQ(SHA1::hmac_sha1(c.key, c.text), c.base64) << c.text;
}

// Key and message stop at their first zero byte. The trailing bytes change nothing, and the result
// equals the "Jefe" case above.
TEST(SHA1, HmacReadsKeyAndMessageAsCStrings) {
  EXPECT_EQ(SHA1::hmac_sha1(std::string("Jefe\0xyz", 8), std::string("what do ya want for nothing?\0!", 30)),
            "7/zfauXrL6LSdBbV8YTfnCWafHk=");
}

}  // namespace
}  // namespace mirevo
