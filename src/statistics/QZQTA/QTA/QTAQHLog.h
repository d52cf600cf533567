#pragma once

#include "Common/QHLog.h"

namespace mirevo {

// The statistics library's own logging entry (source file, function, line,
// format and its arguments). Like the application's, it writes nothing.
struct QTAQHLog : QHLog {};

}  // namespace mirevo
