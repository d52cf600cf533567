#include "loginlib/VQLoginRandom.h"

#include <sys/random.h>

#include <cerrno>
#include <mutex>
#include <stdexcept>

namespace mirevo {
namespace {

struct SourceState {
  std::mutex mutex;
  VQLoginRandom::Source source;
};

SourceState& state() {
  static SourceState s;
  return s;
}

}  // namespace

void vqloginSystemRandomBytes(uint8_t* bytes, size_t count) {
  size_t done = 0;
  while (done < count) {
    const ssize_t n = ::getrandom(bytes + done, count - done, 0);
    if (n < 0) {
      if (errno == EINTR) continue;
      // Without a cryptographic source no key can be made; never fall back to a weak one.
      throw std::runtime_error("getrandom failed");
    }
    done += static_cast<size_t>(n);
  }
}

void VQLoginRandom::fill(uint8_t* bytes, size_t count) {
  VQLoginRandom::Source source;
  {
    auto& s = state();
    std::lock_guard lock(s.mutex);
    source = s.source;
  }
  if (source) {
    source(bytes, count);
  } else {
    vqloginSystemRandomBytes(bytes, count);
  }
}

uint32_t VQLoginRandom::next32() {
  uint8_t b[4];
  fill(b, sizeof b);
  return (uint32_t{b[0]} << 24) | (uint32_t{b[1]} << 16) | (uint32_t{b[2]} << 8) | b[3];
}

void VQLoginRandom::setSourceForTesting(Source source) {
  auto& s = state();
  std::lock_guard lock(s.mutex);
  s.source = std::move(source);
}

}  // namespace mirevo
