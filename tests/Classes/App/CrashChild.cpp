// The child the crash-capture tests start: it installs the crash handlers
// in the private data folder that MIREVO_DATA_DIR names, then makes the
// faults its arguments name, in order. When none ended it, it says "alive"
// and ends normally.
#include <cstdio>

#include "Classes/App/QZUncaughtExceptionHandler.h"
#include "platform/sys/Fault.h"

int main(int argc, char** argv) {
  mirevo::installCrashHandlers();
  for (int i = 1; i < argc; ++i) {
    if (!mirevo::sys::makeFault(argv[i])) return 2;
  }
  std::puts("alive");
  return 0;
}
