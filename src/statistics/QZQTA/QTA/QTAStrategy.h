#pragma once

#include <atomic>
#include <cstdint>
#include <optional>
#include <string_view>

namespace mirevo {

// Upload thresholds of one table and the state of its upload. Every field is
// read and written from the library's queues and the main thread.
class QTAStrategy {
 public:
  std::atomic<bool> isSendEnabled{true};
  std::atomic<bool> isSendingData{false};
  std::atomic<bool> isDeletingData{false};
  std::atomic<int64_t> sendMinIntervalWifi{30};
  std::atomic<int64_t> sendMinLinesWifi{5};
  std::atomic<int64_t> sendMinInterval4G{30};
  std::atomic<int64_t> sendMinLines4G{5};
  std::atomic<int64_t> sendMinInterval3G{30};
  std::atomic<int64_t> sendMinLines3G{5};
  std::atomic<int64_t> sendMinInterval2G{30};
  std::atomic<int64_t> sendMinLines2G{5};
  // Whole seconds since 1970 of the last failed upload; 0 for none.
  std::atomic<int64_t> lastFailedTimestamp{0};

  // Batch size on the current network.
  int64_t getMinLinesByNetwork() const;
  int64_t minLinesForNetworkType(std::string_view networkType) const;
  int64_t minIntervalForNetworkType(std::string_view networkType) const;
  // Whether `networkType` is one of the four the policy uploads on.
  static bool isUploadNetworkType(std::string_view networkType);

 private:
  struct Thresholds {
    const std::atomic<int64_t>* lines;
    const std::atomic<int64_t>* interval;
  };
  std::optional<Thresholds> thresholdsFor(std::string_view networkType) const;
};

}  // namespace mirevo
