#pragma once

#include <optional>
#include <string>

#include "Classes/App/BaseViewController.h"

namespace mirevo {

// The fresh-food home of the current store: its goods types under a banner.
class FreshViewController : public BaseViewController {
 public:
  // Taken from the current store when the view loads.
  std::optional<std::string> storeId;
};

}  // namespace mirevo
