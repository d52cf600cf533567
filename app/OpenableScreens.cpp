#include "OpenableScreens.h"

#include "Classes/Flower/FlowerMainViewController.h"

namespace mirevo::console {

const std::map<std::string, ScreenMaker, std::less<>>& openableScreens() {
  static const std::map<std::string, ScreenMaker, std::less<>> screens{
      {"FlowerMainViewController", [] { return std::make_shared<FlowerMainViewController>(); }},
  };
  return screens;
}

std::string openUsage() {
  std::string names;
  for (const auto& [name, make] : openableScreens()) names += (names.empty() ? "" : "|") + name;
  return "open <" + (names.empty() ? std::string("ScreenClass") : names) + ">";
}

std::string openScreen(std::string_view name, const std::shared_ptr<ui::NavigationController>& stack) {
  const auto found = openableScreens().find(name);
  if (found == openableScreens().end()) return "error: " + openUsage();
  if (!stack) return "error: open: no tab is shown yet";
  stack->pushViewController(found->second(), true);
  return "ok";
}

}  // namespace mirevo::console
