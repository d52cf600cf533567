#pragma once

#include <string>

#include "Common/NetworkCommon/QZModel.h"

namespace mirevo {

// The payment-password row's optional button: what it would open or ask.
class SecurityPayModel : public QZModel {
 public:
  std::string title;
  std::string url;
  std::string message;
  std::string functionId;
  std::string submitKey;
  bool isOpen = false;  // not read from replies

  void setDataWithDic(const Json& dic) override;
};

}  // namespace mirevo
