#include "Classes/Login/MyInfoVC.h"

#include "Classes/App/TabRoot.h"

namespace mirevo {

MyInfoVC::MyInfoVC() {
  setUpTabRoot(*this, "我的Mirevo", "tabbar_mine", "tabbar_mine_selected.png");
}

}  // namespace mirevo
