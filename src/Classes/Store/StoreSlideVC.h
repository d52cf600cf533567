#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "Classes/App/BaseViewController.h"

namespace mirevo {

// A store page: the store's search results over its category panel, which
// the results uncover by sliding left. The opener sets the store and the
// search before the view loads.
class StoreSlideVC : public BaseViewController {
 public:
  std::optional<std::string> venderId;
  std::optional<std::string> catId;
  std::optional<std::string> storeId;
  std::optional<std::string> shopId;
  std::optional<std::string> searchTitle;
  int32_t searchType = 0;

  // Opens the panel when it is closed, closes it when it is open.
  void rightItemClick() {}
  // Slides the results back over the panel.
  void closeRight() {}
};

}  // namespace mirevo
