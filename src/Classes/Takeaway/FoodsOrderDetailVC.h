#pragma once

#include <string>

#include "Classes/App/BaseViewController.h"

namespace mirevo {

// The takeaway order detail; for now only its title and the order it
// is to show.
class FoodsOrderDetailVC : public BaseViewController {
 public:
  FoodsOrderDetailVC();

  const std::string& orderId() const { return orderId_; }
  void setOrderId(const std::string& id) { orderId_ = id; }

 private:
  std::string orderId_;
};

}  // namespace mirevo
