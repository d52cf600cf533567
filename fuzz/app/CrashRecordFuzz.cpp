// The raw crash record a dying process left, and the report made from it:
// any bytes read as no crash or as a record whose report is UTF-8, and the
// part of a report that is sent never passes 1024 UTF-16 units nor cuts a
// character.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "Classes/App/ExceptionManager.h"
#include "Classes/App/QZUncaughtExceptionHandler.h"
#include "Common/codec/Utf8.h"

namespace {

void checkUpload(std::string_view report) {
  const std::string sent = mirevo::crashReportForUpload(report);
  if (!report.starts_with(sent)) std::abort();
  if (mirevo::codec::isValidUtf8(report) && !mirevo::codec::isValidUtf8(sent)) std::abort();
  if (mirevo::codec::utf16Units(sent).size() > mirevo::kCrashReportMaxUnits) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view raw(reinterpret_cast<const char*>(data), size);
  if (const auto record = mirevo::crash_record::parse(raw)) {
    const std::string report = mirevo::QZUncaughtExceptionHandler::reportText(*record);
    if (!mirevo::codec::isValidUtf8(report)) std::abort();
    checkUpload(report);
  }
  checkUpload(raw);
  return 0;
}
