/*
 * Checks the login library's enciphering. It covers the TEA block and message cipher with its
 * padding, and the request cryptor that puts its 16-character key in front of the cipher text and
 * Base64-encodes both. It also covers the random source behind keys and filler, and the Base64
 * codec with its flag bits. Tests that compare exact bytes use the FixedRandom fixture, which
 * swaps the random source for counting bytes so that filler, and so cipher text, repeat from run
 * to run. The rest check round trips, bounds and the rejection of malformed input.
 */
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstring>
#include <set>

#include "loginlib/VQLoginBase64.h"
#include "loginlib/VQLoginRandom.h"
#include "loginlib/VQLoginRequestCryptor.h"
#include "loginlib/VQLoginServices.h"
#include "loginlib/VQLoginTea.h"
#include "tests/loginlib/LoginTestSupport.h"

namespace mirevo {
namespace {

using testing::bytesOf;

// Gives lower-case hex, high nibble first, two digits per byte, so known answers can be compared
// as text.
std::string hexOf(const uint8_t* p, size_t n) {
  static const char d[] = "0123456789abcdef";
  std::string s;
  for (size_t i = 0; i < n; ++i) {
    s.push_back(d[p[i] >> 4]);
    s.push_back(d[p[i] & 15]);
  }
  return s;
}

// The key's characters themselves serve as the key bytes, so a 16-character text gives a 16-byte
// key.
const uint8_t* keyBytes(const char* key) { return reinterpret_cast<const uint8_t*>(key); }

// Counting filler bytes 0x10, 0x11, ... instead of the system generator.
class FixedRandom : public ::testing::Test {
 protected:
  void SetUp() override {
    // Each call restarts at 0x10, so two draws of the same size get the same bytes.
    VQLoginRandom::setSourceForTesting([](uint8_t* bytes, size_t n) {
      for (size_t i = 0; i < n; ++i) bytes[i] = static_cast<uint8_t>(0x10 + i);
    });
  }
  void TearDown() override { VQLoginRandom::setSourceForTesting(nullptr); }
};

TEST(VQLoginTea, BlockCipherKnownAnswers) {
  uint8_t out[8];
  const uint8_t counting[8] = {0, 1, 2, 3, 4, 5, 6, 7};
  tea_encrypt_block(counting, keyBytes("0123456789abcdef"), out);
  EXPECT_EQ(hexOf(out, 8), "f783ddbec83c64f9");
  const uint8_t zeros[16] = {0};
  tea_encrypt_block(zeros, zeros, out);
  EXPECT_EQ(hexOf(out, 8), "a889f798182d8083");
  // Output and input are the same buffer; deciphering with the zero key gives the zero block back.
  tea_decrypt_block(out, zeros, out);  // in place
  EXPECT_EQ(hexOf(out, 8), "0000000000000000");
}

TEST(VQLoginTea, PaddedLengthLeavesRoomForHeadFillPairAndTail) {
  // Each pair fits n plus ten bytes (one head byte, two fill bytes and seven tail bytes) rounded
  // up to a multiple of 8. For example, 7 gives 17 and so 24, while 6 gives exactly 16.
  const std::vector<std::pair<uint32_t, uint32_t>> cases = {{0, 16}, {6, 16}, {7, 24}, {14, 24}, {15, 32}, {22, 32}, {31, 48}, {100, 112}};
  for (auto [n, expected] : cases) EXPECT_EQ(tea_padded_length(n), expected) << n;
}

TEST_F(FixedRandom, FullRequestFrameWithFixedFillerIsByteExact) {
  const VQLoginBytes header = bytesOf({0x00, 0x1f, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1, 2, 3, 4, 0, 0, 0, 0, 0x00, 0x02,
                                       0x00, 0x06, 0x00, 0x79, 0x01, 0x11, 0x00});
  uint8_t cipher[48];
  uint32_t length = 0;
  // 31 + 10 = 41 bytes round up to 48, six blocks.
  tea_encrypt_message(header.data(), 31, keyBytes("0123456789abcdef"), cipher, &length);
  ASSERT_EQ(length, 48u);
  EXPECT_EQ(hexOf(cipher, 48),
            "67fcb0edc6dcc6b2753bcc5fa2234c0f8b648800359818ffab2115e31d8b50b7"
            "1105b7b2ee59f83513afd346eb353af4");

  // The request is the Base64 of the 16 key characters followed by those same 48 cipher bytes, as
  // the next test takes apart.
  const auto request = VQLoginRequestCryptor::encryptMsg(header, "0123456789abcdef");
  ASSERT_TRUE(request);
  EXPECT_EQ(*request, "MDEyMzQ1Njc4OWFiY2RlZmf8sO3G3MaydTvMX6IjTA+LZIgANZgY/6shFeMdi1C3EQW3su5Z+DUTr9NG6zU69A==");
}

// A whole password login: its frame of 31 blocks and the Base64 of 272
// bytes, which ends with one "=".
TEST_F(FixedRandom, AWholeLoginRequestWithFixedFillerIsByteExact) {
  const VQLoginTLVInfo info = testing::passwordLoginState();
  VQLoginService0x2x6 command(std::make_shared<VQLoginSharedTLVInfo>(info), 2, 6, 38);
  // requestData builds the frame from the same login state, and the fixed filler makes the whole
  // text reproducible.
  const auto request = VQLoginRequestCryptor::encryptMsg(command.requestData(info), "0123456789abcdef");
  ASSERT_TRUE(request);
  EXPECT_EQ(*request,
            "MDEyMzQ1Njc4OWFiY2RlZnEcLZqYIqmhnrmjI0/NnVTVRKdFvm0h0gmTfhEH8gr38NRsr2Rga+cRr1MWKpdTCeB/A5vsxI5k/GskbiVsnW7Y"
            "mouFnzwGE/19DuBdeXZi8e4zCQFqsrr62z+vhi6zmw5TPiW6ZFv9s2eKBHFp5GKafVHNfhqtSz+YeR3GtZltWfjI0Ucn6168vDV/R5TfCclH"
            "AoFKGFAxj8TjRu3UzLz/wXLW+Ip2NOLC7NBKzRa+AdBHAtD/ZI4SFWN3y7eQBGyxBy5JgSUUhqcvd/KDunepwaC2l6NloFdHdHl+bQkv5cXI"
            "yiEA3kg8hCO8Xb5xdy8ZgHICrl5Y7vKEDjBztdY=");
}

TEST(VQLoginRequestCryptor, RequestCarriesItsKeyAndDeciphersBack) {
  const std::string key = VQLoginRequestCryptor::getRandomKey();
  const VQLoginBytes message(31, 0x5A);
  const auto request = VQLoginRequestCryptor::encryptMsg(message, key);
  ASSERT_TRUE(request);
  // 16 key bytes plus 48 cipher bytes make 64, and the Base64 of 64 bytes is 22 groups of four, 88
  // characters.
  EXPECT_EQ(request->size(), 88u);
  const VQLoginBytes decoded = VQLoginBase64::dataFromBase64String(*request, kVQLoginBase64MessageFlags);
  ASSERT_EQ(decoded.size(), 64u);
  EXPECT_EQ(std::string(decoded.begin(), decoded.begin() + 16), key);

  uint8_t head[8];
  // Only the first cipher block is deciphered. The low three bits of its first byte count the
  // extra fill: 48 − 31 − 10 = 7.
  tea_decrypt_block(decoded.data() + 16, keyBytes(key.c_str()), head);
  EXPECT_EQ(head[0] & 7, 7);  // pad of a 31-byte message

  // The reply comes back without a key in front.
  const std::string reply = VQLoginBase64::base64StringFromData(VQLoginBytes(decoded.begin() + 16, decoded.end()),
                                                                kVQLoginBase64MessageFlags);
  EXPECT_EQ(VQLoginRequestCryptor::decryptMsg(reply, key), message);
  // With a different key the deciphered tail is not all zeros, so nothing is returned.
  EXPECT_EQ(VQLoginRequestCryptor::decryptMsg(reply, "AAAAAAAAAAAAAAAA"), std::nullopt);
}

// Around the largest request enciphered without the heap (a message of
// 1030 bytes) and well past it.
TEST(VQLoginRequestCryptor, RequestsOfAnyLengthCarryTheirKeyAndDecipherBack) {
  const std::string key = "0123456789abcdef";
  // Length 0 still makes a full 16-byte frame, and 4000 makes 4016 bytes after the key.
  for (const size_t length : {0u, 1u, 31u, 241u, 1030u, 1031u, 4000u}) {
    VQLoginBytes message(length);
    // The varying pattern keeps a shifted or truncated message from comparing equal.
    for (size_t i = 0; i < length; ++i) message[i] = static_cast<uint8_t>(i * 7 + 3);
    const auto request = VQLoginRequestCryptor::encryptMsg(message, key);
    ASSERT_TRUE(request) << length;
    const VQLoginBytes decoded = VQLoginBase64::dataFromBase64String(*request, kVQLoginBase64MessageFlags);
    ASSERT_EQ(decoded.size(), 16 + tea_padded_length(static_cast<uint32_t>(length))) << length;
    EXPECT_EQ(std::string(decoded.begin(), decoded.begin() + 16), key) << length;
    const std::string reply = VQLoginBase64::base64StringFromData(VQLoginBytes(decoded.begin() + 16, decoded.end()),
                                                                  kVQLoginBase64MessageFlags);
    EXPECT_EQ(VQLoginRequestCryptor::decryptMsg(reply, key), message) << length;
  }
}

TEST(VQLoginRequestCryptor, KeysUseTheSixtyTwoCharactersAndDiffer) {
  std::set<std::string> keys;
  std::set<char> seen;
  for (int i = 0; i < 200; ++i) {
    const std::string key = VQLoginRequestCryptor::getRandomKey();
    ASSERT_EQ(key.size(), 16u);
    for (char c : key) {
      ASSERT_TRUE(std::isalnum(static_cast<unsigned char>(c))) << key;
      seen.insert(c);
    }
    keys.insert(key);
  }
  EXPECT_EQ(keys.size(), 200u);  // no clock-seeded repeats within one second
  // Letters and digits make 62. The 200 keys of 16 characters draw 3200 of them, around fifty of
  // each.
  EXPECT_EQ(seen.size(), 62u);
}

// Bytes are drawn from the system generator in blocks: a forked child must
// not hand out the bytes its parent still holds, or both would make the
// same message keys.
TEST(VQLoginRandom, AForkedChildNeverRepeatsItsParentsBytes) {
  uint8_t first[1];
  VQLoginRandom::fill(first, sizeof first);  // the parent now holds a block
  int pipeEnds[2];
  ASSERT_EQ(::pipe(pipeEnds), 0);
  const pid_t child = ::fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    uint8_t drawn[64];
    VQLoginRandom::fill(drawn, sizeof drawn);
    // The child ends with _exit, so it skips the exit handlers and stdio flushing it shares with
    // the parent. Its status reports whether all 64 bytes reached the pipe.
    const bool written = ::write(pipeEnds[1], drawn, sizeof drawn) == static_cast<ssize_t>(sizeof drawn);
    ::_exit(written ? 0 : 1);
  }
  ::close(pipeEnds[1]);
  // The parent closed its write end first, so if the child dies early the reads below see end of
  // file instead of waiting.
  uint8_t parent[64];
  VQLoginRandom::fill(parent, sizeof parent);
  uint8_t fromChild[64];
  size_t got = 0;
  // A pipe read may return fewer bytes than asked. The loop stops at end of file or error, and the
  // count check below decides.
  while (got < sizeof fromChild) {
    const ssize_t n = ::read(pipeEnds[0], fromChild + got, sizeof fromChild - got);
    if (n <= 0) break;
    got += static_cast<size_t>(n);
  }
  ::close(pipeEnds[0]);
  int status = 0;
  ASSERT_EQ(::waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
  ASSERT_EQ(got, sizeof fromChild);
  EXPECT_NE(hexOf(parent, sizeof parent), hexOf(fromChild, sizeof fromChild));
}

TEST(VQLoginTea, DecipherRejectsMalformedFrames) {
  const uint8_t* key = keyBytes("0123456789abcdef");
  uint8_t out[64];
  // The smallest frame is 16 bytes and every frame is made of whole 8-byte blocks. So 0 and 8 are
  // too short, and 15 and 17 are not multiples of 8.
  for (uint32_t badLength : {0u, 8u, 15u, 17u}) {
    uint8_t in[24] = {0};
    uint32_t capacity = sizeof out;
    // A result of 0 means refused and 1 means accepted. Capacity goes in as the room in out and
    // comes back as the message length.
    EXPECT_EQ(tea_decrypt_message(in, badLength, key, out, &capacity), 0) << badLength;
  }

  const uint8_t message[5] = {1, 2, 3, 4, 5};
  uint8_t cipher[16];
  uint32_t n = 0;
  tea_encrypt_message(message, 5, key, cipher, &n);
  uint32_t capacity = sizeof out;
  ASSERT_EQ(tea_decrypt_message(cipher, n, key, out, &capacity), 1);
  EXPECT_EQ(capacity, 5u);
  EXPECT_EQ(std::memcmp(out, message, 5), 0);

  capacity = 4;  // output too small for the message
  EXPECT_EQ(tea_decrypt_message(cipher, n, key, out, &capacity), 0);

  cipher[15] ^= 1;  // the tail is no longer seven zero bytes
  capacity = sizeof out;
  EXPECT_EQ(tea_decrypt_message(cipher, n, key, out, &capacity), 0);
}

// One Base64 case: the bytes, the flag bits and the text they correspond to.
struct Base64Case {
  VQLoginBytes data;
  int flags;
  std::string text;
};

TEST(VQLoginBase64, EncodesWithEachFlag) {
  // In these cases bit 1 drops the padding, bit 2 keeps the text on one line and bit 8 switches to
  // '-' and '_'. "abc" needs neither padding nor those symbols, so any flags give the same text.
  const std::vector<Base64Case> cases = {
      {bytesOf("abc"), 0, "YWJj"},         {bytesOf("abc"), 15, "YWJj"},
      {bytesOf({0xFB, 0xFF}), 0, "+/8="},  {bytesOf({0xFB, 0xFF}), 2, "+/8="},
      {bytesOf({0xFB, 0xFF}), 8, "-_8="},  {bytesOf({0xFB, 0xFF}), 9, "-_8"},
      {bytesOf({0xFB, 0xFF}), 11, "-_8"},  {bytesOf({0xFB}), 1, "+w"},
      {bytesOf({0xFB}), 0, "+w=="},        {{}, 0, ""},
      {{}, 11, ""},
  };
  for (const auto& c : cases) EXPECT_EQ(VQLoginBase64::base64StringFromData(c.data, c.flags), c.text) << c.flags;
}

// Every tail length and every byte value, in both alphabets: what is
// written reads back as the same bytes.
TEST(VQLoginBase64, EveryLengthAndByteReadsBackInBothAlphabets) {
  VQLoginBytes data;
  // The byte value 37 × length + 11 runs through all 256 values, since 37 is odd. Lengths up to
  // 300 cover each remainder modulo 3 many times.
  for (size_t length = 0; length <= 300; ++length) {
    for (const int flags : {int{kVQLoginBase64OneLine}, kVQLoginBase64OneLine | kVQLoginBase64URLSafe,
                            kVQLoginBase64TokenFlags}) {
      const std::string text = VQLoginBase64::base64StringFromData(data, flags);
      // Without the no-padding bit the text is always whole groups of four; with it, only when the
      // length is a multiple of 3.
      ASSERT_EQ(text.size() % 4 == 0, !(flags & kVQLoginBase64NoPadding) || length % 3 == 0) << length;
      ASSERT_EQ(VQLoginBase64::dataFromBase64String(text, flags), data) << length << " " << flags;
    }
    data.push_back(static_cast<uint8_t>(length * 37 + 11));
  }
}

TEST(VQLoginBase64, BreaksLinesEverySeventySixCharactersUnlessOneLine) {
  const VQLoginBytes exact(57, 0x41);
  // 57 bytes make exactly 76 characters, one full line, with no break after it.
  EXPECT_EQ(VQLoginBase64::base64StringFromData(exact, 0).size(), 76u);
  const VQLoginBytes longer(58, 0x41);
  const std::string lf = VQLoginBase64::base64StringFromData(longer, 0);
  ASSERT_EQ(lf.size(), 76u + 1 + 4);
  EXPECT_EQ(lf[76], '\n');
  // Flag 4 ends lines with CR LF instead of LF, and flag 2 leaves them out altogether.
  const std::string crlf = VQLoginBase64::base64StringFromData(longer, 4);
  ASSERT_EQ(crlf.size(), 76u + 2 + 4);
  EXPECT_EQ(crlf.substr(76, 2), "\r\n");
  EXPECT_EQ(VQLoginBase64::base64StringFromData(longer, 2).find('\n'), std::string::npos);
  // Decoding skips the line breaks.
  EXPECT_EQ(VQLoginBase64::dataFromBase64String(crlf, 0), longer);
}

TEST(VQLoginBase64, DecodingSkipsEverythingOutsideTheAlphabet) {
  const std::vector<Base64Case> cases = {
      {bytesOf({0xFB, 0xFF}), 11, "-_8"},
      {{}, 8, "+/8="},  // only "8" is a URL-safe symbol, and one symbol gives nothing
      {bytesOf({0xFB, 0xFF}), 0, "+/8="},
      {bytesOf({0xFB, 0xFF}), 2, " +/\n8=\r\n"},
      {bytesOf("abc"), 0, "Y=WJ j\n"},
      {bytesOf("ab"), 0, "YWI"},
      {bytesOf("a"), 0, "YQ"},
      {{}, 0, "Y"},
      {{}, 0, "\n\n\r\n"},
      {{}, 0, "YWJj\xC3\xA9"},  // any non-ASCII character empties the result
  };
  for (const auto& c : cases) EXPECT_EQ(VQLoginBase64::dataFromBase64String(c.text, c.flags), c.data) << c.text;
  // A length of SIZE_MAX still decodes only the four characters.
  EXPECT_EQ(vqlogin_base64_decode("YWJj", SIZE_MAX, 0), bytesOf("abc"));
}

TEST(VQLoginBase64, TokenFlagsRoundTripBytesAboveOneTwentySeven) {
  VQLoginBytes all;
  for (int i = 0; i < 256; ++i) all.push_back(static_cast<uint8_t>(255 - i));
  // Called with no flags. The text has no '+', '/', '=' or newline, yet it still gives back the
  // bytes from 255 down to 0.
  const std::string text = VQLoginBase64::base64StringFromData(all);
  EXPECT_EQ(text.find_first_of("+/=\n"), std::string::npos);
  EXPECT_EQ(VQLoginBase64::dataFromBase64String(text), all);
}

}  // namespace
}  // namespace mirevo
