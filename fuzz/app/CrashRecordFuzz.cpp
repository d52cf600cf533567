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

extern "C" const char* const* mirevoFuzzSeeds(size_t* count) {
  static const char* const seeds[] = {
      "mirevo-crash signal 11\n./mirevo(+0x1)[0x1]\n/lib/libc.so.6(+0x2)[0x2]\n",
      "mirevo-crash exception 18 8\nstd::runtime_errorbad\nline\nframe\n",
      "mirevo-crash signal 13\n",
      "Exception reason：崩溃\nException name：E\nException stack：\xF0\x9F\x98\x80",
      "mirevo-crash exception 99 1\n",
      "",
      "\xFF\xFE"};
  *count = sizeof seeds / sizeof *seeds;
  return seeds;
}
