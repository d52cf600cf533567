#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "Classes/Flower/FlowerRecord.h"

namespace mirevo {

// One goods category of the flower store.
class FlowerCategoryModel : public FlowerRecord {
 public:
  int32_t categoryId = 0;  // JSON "id"
  int32_t parentId = 0;
  std::optional<std::string> title;
  int32_t homeShow = 0;
  int32_t orderNo = 0;
  int32_t status = 0;
  int32_t shopId = 0;
  bool open = false;
  std::optional<std::string> created;
  std::optional<std::string> modified;

 protected:
  const std::vector<Field>& fields() const override;
};

}  // namespace mirevo
