// Screens that nothing in the application opens, pushed at the prompt by
// `open <ScreenClass>` so a person can still walk them.
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>

#include "platform/ui/NavigationController.h"

namespace mirevo::console {

using ScreenMaker = std::function<std::shared_ptr<ui::ViewController>()>;

// Class name → the screen as its opener would set it up.
const std::map<std::string, ScreenMaker, std::less<>>& openableScreens();

// Pushes the named screen on `stack`; the console's reply line.
std::string openScreen(std::string_view name, const std::shared_ptr<ui::NavigationController>& stack);

// "open <ScreenClass>" with the names it knows, for `help`.
std::string openUsage();

// The supermarket store home, as the home tab's supermarket button opens it:
// the store becomes the current one.
std::string openStore(const std::string& storeId, const std::shared_ptr<ui::NavigationController>& stack);
// The About screen, as the Mine tab opens it.
std::string openAbout(const std::shared_ptr<ui::NavigationController>& stack);
// The earlier Mine screen: nothing in the application opens it.
std::string openEarlierMine(const std::shared_ptr<ui::NavigationController>& stack);

}  // namespace mirevo::console
