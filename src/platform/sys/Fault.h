#pragma once

#include <string_view>

namespace mirevo::sys {

// Makes a real fault of the kind named, for checking crash capture by hand
// and in tests: "segv" (a write to a bad address), "abrt", "fpe" (an
// integer division by zero), "bus" (a store to a mapping past its file's
// end), "ill" (an illegal instruction), "pipe" (a write to a pipe nobody
// reads) or "exception" (an exception nothing catches). A sanitizer build,
// whose checks would stop the division or the store first, raises the
// signal instead. Returns only when the fault did not end the process
// (a handled broken pipe); false for an unknown name.
bool makeFault(std::string_view kind);

}  // namespace mirevo::sys
