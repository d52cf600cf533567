/*
 * Holds the four bar-appearance records in a single singleton store and returns references that
 * callers edit in place. reset replaces the store with default-built records, which leaves every
 * optional empty.
 */
#include "platform/ui/Appearance.h"

#include "platform/sys/Singleton.h"

namespace mirevo::ui {
namespace {

struct Store {
  NavigationBarAppearance navigationBar;
  TabBarAppearance tabBar;
  TabBarItemAppearance tabBarItem;
  BarButtonItemAppearance barButtonItem;
};

Store& store() { return sys::Singleton<Store>::get(); }

}  // namespace

NavigationBarAppearance& Appearance::navigationBar() { return store().navigationBar; }
TabBarAppearance& Appearance::tabBar() { return store().tabBar; }
TabBarItemAppearance& Appearance::tabBarItem() { return store().tabBarItem; }
BarButtonItemAppearance& Appearance::barButtonItem() { return store().barButtonItem; }
void Appearance::reset() { store() = Store{}; }

}  // namespace mirevo::ui
