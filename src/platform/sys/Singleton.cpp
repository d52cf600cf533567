#include "platform/sys/Singleton.h"

#include <vector>

namespace mirevo::sys {
namespace {

std::mutex& registryMutex() {
  static std::mutex m;
  return m;
}

std::vector<std::function<void()>>& singletonResets() {
  static std::vector<std::function<void()>> resets;
  return resets;
}

}  // namespace

void registerSingletonReset(std::function<void()> reset) {
  std::lock_guard lock(registryMutex());
  singletonResets().push_back(std::move(reset));
}

void resetSingletonsForTesting() {
  std::vector<std::function<void()>> resets;
  {
    std::lock_guard lock(registryMutex());
    resets.swap(singletonResets());
  }
  // Newest first: a later singleton may lean on an earlier one.
  for (auto it = resets.rbegin(); it != resets.rend(); ++it) (*it)();
}

}  // namespace mirevo::sys
