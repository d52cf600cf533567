#pragma once

#include <string>

#include "Classes/App/BaseViewController.h"

namespace mirevo {

// The flower order detail; for now only its title and the order it is to
// show.
class FlowerOrderDetailVC : public BaseViewController {
 public:
  FlowerOrderDetailVC();

  const std::string& orderId() const { return orderId_; }
  void setOrderId(const std::string& id) { orderId_ = id; }

 private:
  std::string orderId_;
};

}  // namespace mirevo
