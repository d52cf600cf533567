#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "Classes/Flower/FlowerRecord.h"

namespace mirevo {

// One banner picture of the flower store and the page a tap opens.
class FlowerBannerModel : public FlowerRecord {
 public:
  int32_t bannerId = 0;  // JSON "id"
  std::optional<std::string> url;
  std::optional<std::string> activityUrl;
  int32_t imgwidth = 0;
  int32_t imgheight = 0;
  int32_t imgsize = 0;
  int32_t seq = 0;
  int32_t yn = 0;
  int32_t code = 0;
  std::optional<std::string> msg;

 protected:
  const std::vector<Field>& fields() const override;
};

}  // namespace mirevo
