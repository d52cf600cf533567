#include "loginlib/VQLoginRandom.h"

#include <pthread.h>
#include <sys/random.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstring>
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

// Bytes of the kernel's generator drawn a block at a time, so a message's
// key and filler cost one system call now and then rather than one each.
// Each byte is handed out once and wiped as it goes; a forked child starts
// with an empty pool, so parent and child never share a byte.
constexpr size_t kPoolSize = 4096;
std::atomic<uint64_t> forkCount{0};

class RandomPool {
 public:
  RandomPool() {
    static std::once_flag registered;
    std::call_once(registered, [] { pthread_atfork(nullptr, nullptr, [] { ++forkCount; }); });
  }
  ~RandomPool() { explicit_bzero(bytes_, sizeof bytes_); }
  RandomPool(const RandomPool&) = delete;
  RandomPool& operator=(const RandomPool&) = delete;

  void draw(uint8_t* out, size_t count) {
    if (const uint64_t forks = forkCount.load(); forks != forks_) {
      forks_ = forks;
      explicit_bzero(bytes_, sizeof bytes_);
      used_ = kPoolSize;
    }
    while (count > 0) {
      if (used_ == kPoolSize) {
        if (count >= kPoolSize) {
          vqloginSystemRandomBytes(out, count);
          return;
        }
        vqloginSystemRandomBytes(bytes_, kPoolSize);
        used_ = 0;
      }
      const size_t n = std::min(count, kPoolSize - used_);
      std::memcpy(out, bytes_ + used_, n);
      explicit_bzero(bytes_ + used_, n);
      used_ += n;
      out += n;
      count -= n;
    }
  }

 private:
  uint8_t bytes_[kPoolSize] = {};
  size_t used_ = kPoolSize;
  uint64_t forks_ = 0;
};

void drawSystemRandom(uint8_t* bytes, size_t count) {
  thread_local RandomPool pool;
  pool.draw(bytes, count);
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
    drawSystemRandom(bytes, count);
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
