#pragma once

#include "Classes/App/BaseViewController.h"

namespace mirevo {

// The store picker: a place search over the list of the person's places;
// a chosen place opens the fresh-food home of the current store.
class StoreListVC : public BaseViewController {};

}  // namespace mirevo
