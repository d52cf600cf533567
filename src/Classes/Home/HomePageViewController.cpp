#include "Classes/Home/HomePageViewController.h"

#include "Classes/App/TabRoot.h"

namespace mirevo {

HomePageViewController::HomePageViewController() {
  setUpTabRoot(*this, "Mirevo", "tabbar_index.png", "tabbar_index_selected.png");
}

}  // namespace mirevo
