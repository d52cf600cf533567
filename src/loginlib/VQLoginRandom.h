#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>

namespace mirevo {

// The login library's source of random bytes: the kernel's cryptographic
// generator. Message keys, cipher filler bytes, the sequence number and the
// device GUID all come from here, never from a clock-seeded generator.
class VQLoginRandom {
 public:
  using Source = std::function<void(uint8_t* bytes, size_t count)>;

  static void fill(uint8_t* bytes, size_t count);
  static uint32_t next32();

  // Tests inject fixed bytes to get reproducible frames; an empty source
  // restores the system generator.
  static void setSourceForTesting(Source source);
};

// getrandom(2), retried until `count` bytes are filled.
void vqloginSystemRandomBytes(uint8_t* bytes, size_t count);

}  // namespace mirevo
