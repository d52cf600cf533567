// The stored account record: any blob reads as a record of texts (or an
// empty one), and what is read writes back to the same record.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "Classes/Login/AccountManager.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view blob(reinterpret_cast<const char*>(data), size);
  const auto record = mirevo::AccountManager::decodeRecord(blob);
  if (mirevo::AccountManager::decodeRecord(mirevo::AccountManager::encodeRecord(record)) != record) std::abort();
  return 0;
}
