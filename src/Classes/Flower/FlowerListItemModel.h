#pragma once

#include <optional>
#include <string>

#include "Classes/Flower/FlowerRecord.h"

namespace mirevo {

// One flower product of a list: its SKU id, "name_flower language" title,
// picture and price in yuan.
class FlowerListItemModel : public FlowerRecord {
 public:
  std::optional<std::string> skuId;
  std::optional<std::string> title;
  std::optional<std::string> iconUrl;
  double price = 0;

 protected:
  const std::vector<Field>& fields() const override;
};

}  // namespace mirevo
