/*
 * Tests DES encryption through the raw codec cipher and through the DES wrapper's text and byte
 * entry points. It covers known-answer blocks, Base64 results and their PKCS7-padded sizes, use of
 * only eight key bytes, ECB's equal blocks, agreement among all entry points, and how failures
 * surface: errors, nullopt or empty output, and log lines. It also covers block chaining when the
 * ECB bit is off. The helpers hex and hexOf convert between hex digit text and bytes.
 */
#include <gtest/gtest.h>

#include "Common/NetworkCommon/DES.h"
#include "Common/codec/Base64.h"
#include "Common/codec/Digest.h"
#include "platform/sys/Log.h"

namespace mirevo {
namespace {

Bytes hex(std::string_view digits) {
  Bytes out;
  // Reads two digits per byte. An odd trailing digit is dropped, because the loop needs both
  // digits of a pair.
  for (size_t i = 0; i + 1 < digits.size(); i += 2) {
    out.push_back(static_cast<uint8_t>(std::stoi(std::string(digits.substr(i, 2)), nullptr, 16)));
  }
  return out;
}

// Lower case, so results compare directly with the lower-case literals below.
std::string hexOf(const Bytes& bytes) { return codec::hexString(bytes.data(), bytes.size(), codec::HexCase::Lower); }

TEST(DES, CipherMatchesTheFips81KnownAnswers) {
  const std::string key = asText(hex("0123456789abcdef"));
  // one raw block, no padding
  const auto raw = codec::desCipher(codec::CipherOperation::Encrypt, codec::kCipherOptionECBMode, key, "Now is t");
  ASSERT_EQ(raw.status, codec::CipherStatus::Success);
  EXPECT_EQ(hexOf(raw.bytes), "3fa40e8a984d4815");
  // three blocks and one block of padding
  const auto padded = codec::desCipher(codec::CipherOperation::Encrypt, codec::kCipherOptionsECBWithPKCS7, key,
                                       "Now is the time for all ");
  // 24 characters are three full blocks, and PKCS7 then adds a whole fourth block, giving 32
  // bytes. The first block matches the unpadded result above.
  EXPECT_EQ(hexOf(padded.bytes), "3fa40e8a984d48156a271787ab8883f9893d51ec4b563b53086f9a1d74c94d4e");
  // Decrypting with the same options strips the padding block and returns the 24 original
  // characters.
  const auto back = codec::desCipher(codec::CipherOperation::Decrypt, codec::kCipherOptionsECBWithPKCS7, key,
                                     asText(padded.bytes));
  EXPECT_EQ(asText(back.bytes), "Now is the time for all ");
}

// PKCS7 rounds up to the next multiple of 8 and adds a full block when the length already is one.
// So 0, 5 and 7 bytes give 8 bytes, "12345678" gives 16, and the four CJK characters are 12 UTF-8
// bytes and give 16.
TEST(DES, TextFormKnownAnswersAndSizes) {
  struct Case {
    std::string plain;
    const char* base64;
    size_t cipherBytes;
  };
  const Case cases[] = {
      {"", "/rlZt9RkL8s=", 8},
      {"hello", "uhbGoCVxJa8=", 8},
      {"1234567", "mYo+BYIT41M=", 8},
      {"12345678", "ltACiHjVjIn+uVm31GQvyw==", 16},
      {"中文密码", "ld0soPEGwUwcp2xKZZWHHw==", 16},
  };
  for (const auto& c : cases) {
    // doCipher returns the Base64 text, and doEncryptWithString returns the bytes of that same
    // text.
    const auto enciphered = DES::doCipher(c.plain, "12345678", DES::kEncrypt);
    ASSERT_TRUE(enciphered) << c.plain;
    EXPECT_EQ(*enciphered, c.base64);
    EXPECT_EQ(codec::base64Decode(*enciphered)->size(), c.cipherBytes);
    EXPECT_EQ(asText(DES::doEncryptWithString(c.plain, "12345678")), c.base64);
    const auto deciphered = DES::doCipher(c.base64, "12345678", DES::kDecrypt);
    ASSERT_TRUE(deciphered);
    EXPECT_EQ(*deciphered, c.plain);
  }
}

// A key longer than eight bytes enciphers like its first eight bytes alone, in both text and byte
// forms.
TEST(DES, OnlyTheFirstEightKeyBytesCount) {
  const std::string longKey = "12345678 is the key head";  // 26 characters in all callers' keys
  EXPECT_EQ(DES::doCipher("pin-001", longKey, DES::kEncrypt).value(),
            DES::doCipher("pin-001", "12345678", DES::kEncrypt).value());
  EXPECT_EQ(DES::doEncryptWithString("pin-001", longKey), DES::doEncryptWithString("pin-001", "12345678"));
}

// Sixteen letters are two equal blocks plus one padding block, 24 bytes. ECB gives the two equal
// cipher blocks, and repeated calls give the same output.
TEST(DES, EqualBlocksGiveEqualCipherBlocks) {
  const auto cipher = codec::base64Decode(asText(DES::doEncryptWithString("ABCDEFGHABCDEFGH", "k3y-k3y!")));
  ASSERT_TRUE(cipher);
  ASSERT_EQ(cipher->size(), 24u);
  EXPECT_TRUE(std::equal(cipher->begin(), cipher->begin() + 8, cipher->begin() + 8));
  EXPECT_EQ(DES::doEncryptWithString("same", "k3y-k3y!"), DES::doEncryptWithString("same", "k3y-k3y!"));
}

// Each encrypt form yields the Base64 text's bytes. Each decrypt form, with the key as bytes or
// text, returns the plaintext bytes.
TEST(DES, AllFormsAgree) {
  const Bytes key = asBytes("k3y-k3y!");
  const std::string plain = "收货人 13800000000";
  const Bytes fromData = DES::doEncryptWithData(asBytes(plain), key);
  EXPECT_EQ(fromData, DES::doEncryptWithString(plain, "k3y-k3y!"));
  EXPECT_EQ(fromData, DES::doEncryptWithStringAndData(plain, key));
  EXPECT_EQ(asText(fromData), DES::doCipher(plain, "k3y-k3y!", DES::kEncrypt).value());

  EXPECT_EQ(DES::doDecryptWithData(fromData, key), asBytes(plain));
  EXPECT_EQ(DES::doDecryptWithString(asText(fromData), "k3y-k3y!"), asBytes(plain));
  EXPECT_EQ(DES::doDecryptWithStringAndData(asText(fromData), key), asBytes(plain));
  EXPECT_EQ(DES::doDecryptWithData(fromData, std::string_view("k3y-k3y!")), asBytes(plain));
  EXPECT_EQ(DES::doCipher(asText(fromData), "k3y-k3y!", DES::kDecrypt).value(), plain);
}

TEST(DES, TextFormReportsFailuresAsErrorsNotAsResults) {
  const auto cipher = DES::doCipher("secret pin", "12345678", DES::kEncrypt).value();
  struct Case {
    std::string text;
    std::string key;
    const char* name;
  };
  // Each failure is an error in kDESErrorDomain whose message names the kind. A wrong key fails on
  // padding, non-Base64 or empty text fails decoding, 7 decoded bytes fail alignment, and a key
  // under eight bytes fails on parameters.
  const Case cases[] = {
      {cipher, "87654321", "DECODE ERROR"},       // wrong key: bad padding
      {"not base64!", "12345678", "DECODE ERROR"},
      {"QUJDREVGRw==", "12345678", "ALIGNMENT"},  // 7 bytes
      {"", "12345678", "DECODE ERROR"},
      {cipher, "short", "PARAM ERROR"},
  };
  for (const auto& c : cases) {
    const auto result = DES::doCipher(c.text, c.key, DES::kDecrypt);
    ASSERT_FALSE(result) << c.text;
    EXPECT_EQ(result.error().domain, kDESErrorDomain);
    EXPECT_EQ(result.error().message, c.name);
  }
  EXPECT_EQ(DES::doCipher("x", "short", DES::kEncrypt).error().code, -4300);
}

TEST(DES, TextFormGivesNoTextForDecipheredBytesThatAreNotUtf8) {
  // The byte forms return any deciphered bytes. The text form of doCipher gives an error because
  // these bytes are not valid UTF-8.
  const std::string notUtf8 = asText(DES::doEncryptWithData(Bytes{0xFF, 0xFE, 0x80}, asBytes("12345678")));
  EXPECT_EQ(DES::doDecryptWithString(notUtf8, "12345678"), (Bytes{0xFF, 0xFE, 0x80}));
  EXPECT_FALSE(DES::doCipher(notUtf8, "12345678", DES::kDecrypt));
}

// The byte forms signal failure by nullopt on decrypt and by an empty result on encrypt, not by an
// error.
TEST(DES, DataFormsGiveNothingForAWrongKeyOrDamagedInput) {
  const Bytes cipher = DES::doEncryptWithString("Now is the time for all", "12345678");
  EXPECT_EQ(DES::doDecryptWithString(asText(cipher), "87654321"), std::nullopt);
  EXPECT_EQ(DES::doDecryptWithString("@@@@", "12345678"), std::nullopt);
  EXPECT_EQ(DES::doDecryptWithString("", "12345678"), std::nullopt);
  EXPECT_TRUE(DES::doEncryptWithString("x", "short").empty());
}

TEST(DES, DataCoreLogsOddArgumentsAndNeedsAnOptionWord) {
  std::vector<std::string> lines;
  // Collects every log line so the test can count them and check their text.
  sys::Log::setSinkForTesting([&](sys::Log::Level, const std::string& line) { lines.push_back(line); });
  sys::Log::setDebugEnabledForTesting(true);
  const std::uint32_t options = codec::kCipherOptionsECBWithPKCS7;
  // With debug logging on, a 26-byte key and empty plaintext each log one line, and no line may
  // hold the key text. Empty input still yields one whole padding block.
  const auto out = DES::doCipher(Bytes{}, asBytes("a 26 character key 1234567"), DES::kEncrypt, &options);
  ASSERT_TRUE(out);
  EXPECT_EQ(out->size(), 8u);  // one block of padding
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_NE(lines[0].find("Disjoint choices for key size."), std::string::npos);
  EXPECT_NE(lines[1].find("Empty plaintext passed in."), std::string::npos);
  for (const auto& line : lines) EXPECT_EQ(line.find("a 26 character key"), std::string::npos);

  lines.clear();
  // A null option pointer gives nullopt and logs a line instead of enciphering.
  EXPECT_EQ(DES::doCipher(Bytes{1}, asBytes("12345678"), DES::kEncrypt, nullptr), std::nullopt);
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_NE(lines[0].find("CCOptions * pkcs7 cannot be NULL."), std::string::npos);

  lines.clear();
  const Bytes sevenBytes(7, 1);
  // Seven bytes are not a whole block, so decrypting fails and the status is logged.
  EXPECT_EQ(DES::doCipher(sevenBytes, asBytes("12345678"), DES::kDecrypt, &options), std::nullopt);
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_NE(lines[0].find("ccStatus == -4303"), std::string::npos);
}

// Options without the ECB bit chain blocks, so two equal plaintext blocks give different cipher
// blocks. Decrypting with the same options restores the input.
TEST(DES, WithoutTheEcbBitTheModeChainsBlocks) {
  const std::uint32_t cbc = codec::kCipherOptionPKCS7Padding;
  const Bytes key = asBytes("k3y-k3y!");
  const auto cipher = DES::doCipher(asBytes("ABCDEFGHABCDEFGH"), key, DES::kEncrypt, &cbc);
  ASSERT_TRUE(cipher);
  EXPECT_FALSE(std::equal(cipher->begin(), cipher->begin() + 8, cipher->begin() + 8));
  EXPECT_EQ(DES::doCipher(*cipher, key, DES::kDecrypt, &cbc), asBytes("ABCDEFGHABCDEFGH"));
}

}  // namespace
}  // namespace mirevo
