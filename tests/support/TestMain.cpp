#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "platform/sys/Log.h"
#include "platform/sys/RunLoop.h"
#include "platform/sys/Settings.h"
#include "platform/sys/Singleton.h"
#include "tests/support/TestEnvironment.h"

namespace mirevo::testing {
namespace {

std::filesystem::path& currentDataDirectory() {
  static std::filesystem::path dir;
  return dir;
}

// Gives every test a clean platform: fresh singletons, a private data folder
// of its own, and the main run loop on a virtual clock bound to this thread.
class CleanPlatform : public ::testing::EmptyTestEventListener {
  void OnTestStart(const ::testing::TestInfo&) override {
    std::string pattern = (std::filesystem::temp_directory_path() / "mirevo-test-XXXXXX").string();
    const char* made = ::mkdtemp(pattern.data());
    ASSERT_NE(made, nullptr);
    currentDataDirectory() = made;
    sys::Settings::clearOverridesForTesting();
    sys::Settings::overrideForTesting("DATA_DIR", currentDataDirectory().string());
    sys::Log::setDebugEnabledForTesting(false);
    sys::Log::setSinkForTesting(nullptr);
    sys::RunLoop::main().resetForTesting();
    sys::resetSingletonsForTesting();
  }

  void OnTestEnd(const ::testing::TestInfo&) override {
    sys::resetSingletonsForTesting();
    sys::RunLoop::main().resetForTesting();
    sys::Log::setSinkForTesting(nullptr);
    std::error_code ec;
    std::filesystem::remove_all(currentDataDirectory(), ec);
  }
};

}  // namespace

std::filesystem::path testDataDirectory() { return currentDataDirectory(); }

}  // namespace mirevo::testing

int main(int argc, char** argv) {
  ::testing::InitGoogleTest(&argc, argv);
  ::testing::UnitTest::GetInstance()->listeners().Append(new mirevo::testing::CleanPlatform);
  return RUN_ALL_TESTS();
}
