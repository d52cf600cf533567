#pragma once

#include <filesystem>

namespace mirevo::testing {

// The private data folder of the running test: a fresh temporary folder per
// test, removed when the test ends.
std::filesystem::path testDataDirectory();

}  // namespace mirevo::testing
