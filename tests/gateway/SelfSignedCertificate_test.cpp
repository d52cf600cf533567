#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <stdexcept>
#include <string>

#include "tests/gateway/SelfSignedCertificate.h"
#include "tests/support/TestEnvironment.h"

namespace mirevo::testing {
namespace {

namespace fs = std::filesystem;

// Points the system's temporary folder (TMPDIR) at a folder of the test's
// own, so that a test can see what is left in it.
class SelfSignedCertificateFolder : public ::testing::Test {
 protected:
  void SetUp() override {
    if (const char* old = std::getenv("TMPDIR")) oldTemporaryFolder_ = old;
  }
  void TearDown() override {
    if (oldTemporaryFolder_) {
      ::setenv("TMPDIR", oldTemporaryFolder_->c_str(), 1);
    } else {
      ::unsetenv("TMPDIR");
    }
  }

  static void useTemporaryFolder(const fs::path& folder) {
    fs::create_directories(folder);
    ::setenv("TMPDIR", folder.c_str(), 1);
  }

 private:
  std::optional<std::string> oldTemporaryFolder_;
};

TEST_F(SelfSignedCertificateFolder, GoesWithTheCertificate) {
  const fs::path temporary = testDataDirectory() / "tmp";
  useTemporaryFolder(temporary);
  {
    SelfSignedCertificate certificate;
    EXPECT_TRUE(fs::exists(certificate.certificatePath()));
    EXPECT_TRUE(fs::exists(certificate.keyPath()));
  }
  EXPECT_TRUE(fs::is_empty(temporary));
}

TEST_F(SelfSignedCertificateFolder, GoesAlsoWhenTheCertificateCannotBeMade) {
  // A temporary folder so deep that "mirevo-tls-XXXXXX" still fits below it
  // but "mirevo-tls-XXXXXX/key.pem" is longer than any path the system opens:
  // the folder is made, then writing the key fails.
  const size_t length = PATH_MAX - 22;
  std::string deep = (testDataDirectory() / "deep").string();
  while (deep.size() + 1 < length) deep += "/" + std::string(std::min<size_t>(200, length - deep.size() - 1), 'd');
  useTemporaryFolder(deep);

  EXPECT_THROW(SelfSignedCertificate(), std::runtime_error);
  EXPECT_TRUE(fs::is_empty(deep)) << "the folder of the failed certificate was left behind";
}

}  // namespace
}  // namespace mirevo::testing
