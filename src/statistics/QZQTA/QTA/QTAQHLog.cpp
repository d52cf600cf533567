/*
 * Discards every call, ignoring file, function, line and message.
 */
#include "statistics/QZQTA/QTA/QTAQHLog.h"

namespace mirevo {

void QTAQHLog::file(std::string_view, std::string_view, int, std::string_view) {}

}  // namespace mirevo
