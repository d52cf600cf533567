#pragma once

#include <cstdint>

namespace mirevo {

// A process-wide holder of one number; nothing reads or writes it yet.
class WareInfoManager {
 public:
  static WareInfoManager& shareWareInfoManager();

  int32_t skuCartNum = 0;
};

}  // namespace mirevo
