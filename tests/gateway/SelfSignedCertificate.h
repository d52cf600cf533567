#pragma once

#include <filesystem>

#include "tests/support/TemporaryDirectory.h"

namespace mirevo::testing {

// A certificate and key made for the occasion, in a temporary folder that
// goes with the object. Valid for 127.0.0.1 and localhost; trusted by no one
// unless a test hands the certificate to the client as a CA to trust.
class SelfSignedCertificate {
 public:
  SelfSignedCertificate();
  SelfSignedCertificate(const SelfSignedCertificate&) = delete;
  SelfSignedCertificate& operator=(const SelfSignedCertificate&) = delete;

  const std::filesystem::path& certificatePath() const { return certificate_; }
  const std::filesystem::path& keyPath() const { return key_; }

 private:
  // First, so that the folder goes also when a later step throws.
  TemporaryDirectory directory_;
  std::filesystem::path certificate_;
  std::filesystem::path key_;
};

}  // namespace mirevo::testing
