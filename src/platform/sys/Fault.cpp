#include "platform/sys/Fault.h"

#include <signal.h>
#include <sys/mman.h>
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <stdexcept>
#include <string>

namespace mirevo::sys {
namespace {

// GCC says so with a macro, clang through __has_feature.
#if defined(__SANITIZE_ADDRESS__)
constexpr bool kSanitized = true;
#elif defined(__has_feature)
constexpr bool kSanitized = __has_feature(address_sanitizer);
#else
constexpr bool kSanitized = false;
#endif

void segmentationFault() {
  // An address the compiler cannot see through, so the store is made.
  volatile uintptr_t address = 16;
  *reinterpret_cast<volatile int*>(address) = 1;
}

void divisionByZero() {
  volatile int zero = 0;
  volatile int result = 1 / zero;
  (void)result;
}

void busError() {
  char path[] = "/tmp/mirevo-fault-XXXXXX";
  const int fd = ::mkstemp(path);
  if (fd < 0) return;
  ::unlink(path);
  // The file is empty: a store into its mapping has no page behind it.
  void* page = ::mmap(nullptr, 4096, PROT_READ | PROT_WRITE, MAP_SHARED, fd, 0);
  ::close(fd);
  if (page == MAP_FAILED) return;
  *static_cast<volatile char*>(page) = 1;
}

void brokenPipe() {
  int fds[2];
  if (::pipe(fds) != 0) return;
  ::close(fds[0]);
  (void)!::write(fds[1], "x", 1);
  ::close(fds[1]);
}

}  // namespace

bool makeFault(std::string_view kind) {
  const auto fault = [](int signal, void (*real)()) {
    if (!kSanitized) real();
    ::raise(signal);  // a fault that did not trap on this machine
  };
  if (kind == "segv") {
    fault(SIGSEGV, segmentationFault);
  } else if (kind == "fpe") {
    fault(SIGFPE, divisionByZero);
  } else if (kind == "bus") {
    fault(SIGBUS, busError);
  } else if (kind == "ill") {
    fault(SIGILL, [] { __builtin_trap(); });
  } else if (kind == "abrt") {
    std::abort();
  } else if (kind == "pipe") {
    brokenPipe();
  } else if (kind == "exception") {
    throw std::runtime_error("an exception nothing catches");
  } else {
    return false;
  }
  return true;
}

}  // namespace mirevo::sys
