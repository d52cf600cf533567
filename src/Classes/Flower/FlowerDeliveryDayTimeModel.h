#pragma once

#include <optional>
#include <string>

#include "Classes/Flower/FlowerRecord.h"

namespace mirevo {

// One delivery slot of one day, as the delivery promise call builds it.
class FlowerDeliveryDayTimeModel : public FlowerRecord {
 public:
  // The day entry's "promiseDate", set by the call after filling.
  std::optional<std::string> promiseDate;
  std::optional<std::string> promiseStartTime;
  std::optional<std::string> promiseEndTime;
  std::optional<std::string> promiseTimeText;
  bool dingshida = false;

 protected:
  const std::vector<Field>& fields() const override;
};

}  // namespace mirevo
