/*
 * Enciphers and deciphers whole login messages with 16-round TEA. tea_encrypt_message lays a frame
 * in the output: a head byte whose low three bits give the fill count, random fill, the message
 * and seven zero bytes. It then enciphers the frame in place in 8-byte blocks. Each block is
 * chained to the previous ciphertext and to the previous pre-cipher value, and tea_decrypt_message
 * undoes that chain before it checks the frame's length and zero tail.
 */
#include "loginlib/VQLoginTea.h"

#include <cstring>
#include <vector>

#include "loginlib/VQLoginRandom.h"

namespace mirevo {
namespace {

constexpr uint32_t kDelta = 0x9E3779B9u;
constexpr int kRounds = 16;

uint32_t load32(const uint8_t* p) {
  return (uint32_t{p[0]} << 24) | (uint32_t{p[1]} << 16) | (uint32_t{p[2]} << 8) | p[3];
}

void store32(uint32_t v, uint8_t* p) {
  p[0] = static_cast<uint8_t>(v >> 24);
  p[1] = static_cast<uint8_t>(v >> 16);
  p[2] = static_cast<uint8_t>(v >> 8);
  p[3] = static_cast<uint8_t>(v);
}

// The key read into words once per message rather than once per block.
struct TeaKey {
  // Words are read big-endian, key bytes 0–3 becoming k0 and so on.
  explicit TeaKey(const uint8_t key[16]) : k0(load32(key)), k1(load32(key + 4)), k2(load32(key + 8)), k3(load32(key + 12)) {}
  uint32_t k0, k1, k2, k3;
};

uint64_t encipher(uint64_t block, const TeaKey& key) {
  auto y = static_cast<uint32_t>(block >> 32);
  auto z = static_cast<uint32_t>(block);
  uint32_t sum = 0;
  for (int i = 0; i < kRounds; ++i) {
    sum += kDelta;
    // y is updated first and z uses the new y, which the decipher undoes by updating z before y.
    y += ((z << 4) + key.k0) ^ (z + sum) ^ ((z >> 5) + key.k1);
    z += ((y << 4) + key.k2) ^ (y + sum) ^ ((y >> 5) + key.k3);
  }
  return (uint64_t{y} << 32) | z;
}

uint64_t load64(const uint8_t* p) { return (uint64_t{load32(p)} << 32) | load32(p + 4); }

void store64(uint64_t v, uint8_t* p) {
  store32(static_cast<uint32_t>(v >> 32), p);
  store32(static_cast<uint32_t>(v), p + 4);
}

}  // namespace

void tea_encrypt_block(const uint8_t in[8], const uint8_t key[16], uint8_t out[8]) {
  store64(encipher(load64(in), TeaKey(key)), out);
}

void tea_decrypt_block(const uint8_t in[8], const uint8_t key[16], uint8_t out[8]) {
  uint32_t y = load32(in), z = load32(in + 4);
  const uint32_t k0 = load32(key), k1 = load32(key + 4), k2 = load32(key + 8), k3 = load32(key + 12);
  // The sum after all 16 rounds, wrapping modulo 2^32, so the rounds can run backwards.
  uint32_t sum = kDelta * kRounds;
  for (int i = 0; i < kRounds; ++i) {
    z -= ((y << 4) + k2) ^ (y + sum) ^ ((y >> 5) + k3);
    y -= ((z << 4) + k0) ^ (z + sum) ^ ((z >> 5) + k1);
    sum -= kDelta;
  }
  store32(y, out);
  store32(z, out + 4);
}

// E.g. n = 5 gives (5 + 17) / 8 * 8 = 16; n = 6 also gives 16; n = 13 gives 24.
uint32_t tea_padded_length(uint32_t n) { return (n + 10 + 7) / 8 * 8; }

void tea_encrypt_message(const uint8_t* in, uint32_t length, const uint8_t key[16], uint8_t* out,
                         uint32_t* outLength) {
  const uint32_t total = tea_padded_length(length);
  // Always 0 to 7: n = 5 gives 16 - 5 - 10 = 1, n = 6 gives 0.
  const uint32_t pad = total - length - 10;

  // The frame, laid out in `out` and enciphered there block by block: head
  // byte, pad fill bytes, 2 pair bytes, message, 7 zero bytes.
  if (length > 0) std::memmove(out + 3 + pad, in, length);
  // The message is placed first, with memmove, so an `in` overlapping `out` is moved before the
  // head and fill bytes overwrite its start.
  std::memset(out + total - 7, 0, 7);
  // Sized for the largest frame head: 1 head byte, at most 7 fill bytes and 2 pair bytes.
  uint8_t noise[1 + 7 + 2];
  VQLoginRandom::fill(noise, 1 + pad + 2);
  // The top five bits stay random; the low three carry pad, which tea_decrypt_message reads back.
  out[0] = static_cast<uint8_t>((noise[0] & 0xF8) | pad);
  std::memcpy(out + 1, noise + 1, pad + 2);

  const TeaKey prepared(key);
  uint64_t prevCipher = 0;
  uint64_t prevMixed = 0;
  for (uint32_t off = 0; off < total; off += 8) {
    // Each plain block is mixed with the previous ciphertext, the cipher output with the previous
    // mixed value; both start at 0 for the first block.
    const uint64_t mixed = load64(out + off) ^ prevCipher;
    prevCipher = encipher(mixed, prepared) ^ prevMixed;
    store64(prevCipher, out + off);
    prevMixed = mixed;
  }
  *outLength = total;
}

int tea_decrypt_message(const uint8_t* in, uint32_t length, const uint8_t key[16], uint8_t* out,
                        uint32_t* outLength) {
  // The smallest frame, an empty message, is 10 bytes rounded up to 16.
  if (length % 8 != 0 || length < 16) return 0;
  std::vector<uint8_t> plain(length);
  uint8_t prevCipher[8] = {0};
  uint8_t prevMixed[8] = {0};
  for (uint32_t off = 0; off < length; off += 8) {
    uint8_t x[8];
    for (int j = 0; j < 8; ++j) x[j] = in[off + static_cast<uint32_t>(j)] ^ prevMixed[j];
    tea_decrypt_block(x, key, x);
    // Mirrors the encipher chain: undo the XOR with the previous mixed value, decipher, then XOR
    // with the previous ciphertext.
    for (int j = 0; j < 8; ++j) plain[off + static_cast<uint32_t>(j)] = x[j] ^ prevCipher[j];
    std::memcpy(prevCipher, in + off, 8);
    std::memcpy(prevMixed, x, 8);
  }
  const uint32_t pad = plain[0] & 7u;
  const int64_t messageLength = int64_t{length} - pad - 10;
  // Rejects a head byte claiming more fill than the input has room for, and a message larger than
  // the caller's capacity.
  if (messageLength < 0 || messageLength > int64_t{*outLength}) return 0;
  const uint32_t start = 1 + pad + 2;
  const auto n = static_cast<uint32_t>(messageLength);
  for (uint32_t i = 0; i < 7; ++i) {
    // E.g. length 16 and pad 1 give n = 5 and start 4, so bytes 9 to 15 must be zero; the last
    // index is always length - 1.
    if (plain[start + n + i] != 0) return 0;
  }
  if (n > 0) std::memcpy(out, plain.data() + start, n);
  *outLength = n;
  return 1;
}

}  // namespace mirevo
