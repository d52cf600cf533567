#pragma once

#include <cstdint>

namespace mirevo {

// The login message cipher: TEA with 16 rounds over a frame of a head byte,
// random fill, the message and seven zero bytes, chained block by block.

void tea_encrypt_block(const uint8_t in[8], const uint8_t key[16], uint8_t out[8]);
// `in` and `out` may be the same place.
void tea_decrypt_block(const uint8_t in[8], const uint8_t key[16], uint8_t out[8]);
// n + 10 rounded up to a multiple of 8: the frame and ciphertext length.
uint32_t tea_padded_length(uint32_t n);
// `out` holds tea_padded_length(length) bytes; the frame's random bytes come
// from VQLoginRandom.
void tea_encrypt_message(const uint8_t* in, uint32_t length, const uint8_t key[16], uint8_t* out,
                         uint32_t* outLength);
// `outLength` holds the output's capacity on entry and the message length on
// success. 1 on success, 0 when the input is not a well-formed frame.
int tea_decrypt_message(const uint8_t* in, uint32_t length, const uint8_t key[16], uint8_t* out,
                        uint32_t* outLength);

}  // namespace mirevo
