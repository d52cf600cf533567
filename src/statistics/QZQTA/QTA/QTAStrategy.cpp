/*
 * Chooses the upload thresholds, a minimum number of lines and a minimum interval, by network type
 * name. It reads atomic fields through pointers, so each call sees the values current at that
 * moment. Unknown types get fixed fallbacks.
 */
#include "statistics/QZQTA/QTA/QTAStrategy.h"

#include "statistics/QZQTA/QTA/QTAUtils.h"

namespace mirevo {

int64_t QTAStrategy::getMinLinesByNetwork() const { return minLinesForNetworkType(QTAUtils::getNetWorkType()); }

std::optional<QTAStrategy::Thresholds> QTAStrategy::thresholdsFor(std::string_view networkType) const {
  // Matching is exact and case-sensitive, so "wifi" finds nothing.
  if (networkType == "WIFI") return Thresholds{&sendMinLinesWifi, &sendMinIntervalWifi};
  if (networkType == "4G") return Thresholds{&sendMinLines4G, &sendMinInterval4G};
  if (networkType == "3G") return Thresholds{&sendMinLines3G, &sendMinInterval3G};
  if (networkType == "2G") return Thresholds{&sendMinLines2G, &sendMinInterval2G};
  return std::nullopt;
}

int64_t QTAStrategy::minLinesForNetworkType(std::string_view networkType) const {
  const auto thresholds = thresholdsFor(networkType);
  // An unknown type gives 5 lines, and for the interval it gives 0.
  return thresholds ? thresholds->lines->load() : 5;
}

int64_t QTAStrategy::minIntervalForNetworkType(std::string_view networkType) const {
  const auto thresholds = thresholdsFor(networkType);
  return thresholds ? thresholds->interval->load() : 0;
}

// Accepts the same four names that `thresholdsFor` knows.
bool QTAStrategy::isUploadNetworkType(std::string_view networkType) {
  return networkType == "WIFI" || networkType == "4G" || networkType == "3G" || networkType == "2G";
}

}  // namespace mirevo
