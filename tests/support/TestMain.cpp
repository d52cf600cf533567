#include <gtest/gtest.h>

#include <cstdlib>
#include <exception>
#include <filesystem>
#include <optional>

#include "platform/sys/Log.h"
#include "platform/sys/RunLoop.h"
#include "platform/sys/Settings.h"
#include "platform/sys/Singleton.h"
#include "tests/support/HeldRequests.h"
#include "tests/support/TemporaryDirectory.h"
#include "tests/support/TestEnvironment.h"

namespace mirevo::testing {
namespace {

std::optional<TemporaryDirectory>& currentDataDirectory() {
  static std::optional<TemporaryDirectory> dir;
  return dir;
}

// Gives every test a clean platform: fresh singletons, a private data folder
// of its own, and the main run loop on a virtual clock bound to this thread.
class CleanPlatform : public ::testing::EmptyTestEventListener {
  void OnTestStart(const ::testing::TestInfo&) override {
    try {
      currentDataDirectory().emplace("mirevo-test");
    } catch (const std::exception& e) {
      FAIL() << e.what();
    }
    sys::Settings::clearOverridesForTesting();
    sys::Settings::overrideForTesting("DATA_DIR", currentDataDirectory()->path().string());
    // The device starts on Wi-Fi whatever this machine's interfaces say, as
    // a machine without one would otherwise send nothing to the peers.
    sys::Settings::overrideForTesting("NETWORK", "wifi");
    sys::Log::setDebugEnabledForTesting(false);
    sys::Log::setSinkForTesting(nullptr);
    sys::RunLoop::main().resetForTesting();
    sys::resetSingletonsForTesting();
  }

  void OnTestEnd(const ::testing::TestInfo&) override {
    sys::resetSingletonsForTesting();
    sys::RunLoop::main().resetForTesting();
    sys::Log::setSinkForTesting(nullptr);
    currentDataDirectory().reset();
  }
};

}  // namespace

std::filesystem::path testDataDirectory() {
  return currentDataDirectory() ? currentDataDirectory()->path() : std::filesystem::path();
}

}  // namespace mirevo::testing

int main(int argc, char** argv) {
  // Tests talk to loopback peers only. Sample pages name outside hosts; a
  // proxy nobody listens on makes any request to them fail at once, instead
  // of resolving names and reaching out from a test run.
  for (const char* name : {"http_proxy", "https_proxy", "HTTPS_PROXY", "ALL_PROXY", "all_proxy"}) {
    setenv(name, "http://127.0.0.1:9", 1);
  }
  setenv("no_proxy", "127.0.0.1,localhost,::1", 1);
  setenv("NO_PROXY", "127.0.0.1,localhost,::1", 1);
  ::testing::InitGoogleTest(&argc, argv);
  mirevo::testing::HeldRequests::installLink();
  ::testing::UnitTest::GetInstance()->listeners().Append(new mirevo::testing::CleanPlatform);
  return RUN_ALL_TESTS();
}
