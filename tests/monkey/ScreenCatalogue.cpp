/*
 * Lists the application's screen classes: each class whose chain of first parents reaches
 * ViewController and from which no class derives first. Parent names lose any namespace and go
 * into one name-to-parent map, then each class climbs it at most 16 steps; the result comes in
 * name order.
 */
#include "tests/monkey/ScreenCatalogue.h"

#include <algorithm>
#include <map>
#include <set>
#include <utility>

namespace mirevo::testing {
namespace {

// {class, the class it derives from first}, for every class line of the
// application's headers.
constexpr std::pair<const char*, const char*> kClassParents[] = {
#include "ClassParents.inc"
};

}  // namespace

std::vector<std::string> allScreenClasses() {
  std::map<std::string, std::string> parentOf;
  std::set<std::string> bases;
  for (const auto& [name, parent] : kClassParents) {
    std::string base = parent;
    // "ui::ViewController" becomes "ViewController", so namespaced and bare parents meet under one
    // name; class names themselves are kept as listed.
    if (const auto colons = base.rfind("::"); colons != std::string::npos) base = base.substr(colons + 2);
    // A class listed twice keeps the parent of its last line.
    parentOf[name] = base;
    bases.insert(base);
  }
  std::vector<std::string> screens;
  for (const auto& [name, parent] : parentOf) {
    std::string up = name;
    // The 16-step cap ends a cyclic or very deep chain, and such a class is listed only if it
    // reached ViewController.
    for (int depth = 0; depth < 16 && up != "ViewController"; ++depth) {
      const auto it = parentOf.find(up);
      if (it == parentOf.end()) break;
      up = it->second;
    }
    // Classes that any class derives from first are left out, so only the leaves of the tree are
    // listed.
    if (up == "ViewController" && !bases.contains(name)) screens.push_back(name);
  }
  return screens;
}

}  // namespace mirevo::testing
