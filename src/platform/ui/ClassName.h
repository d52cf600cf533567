#pragma once

#include <string>
#include <typeinfo>

namespace mirevo::ui {

// The run-time class name of an object without its namespaces
// ("WebViewController", "TableViewCell"): what screens record as their page
// name and what the driver finds and dumps views by.
std::string demangledClassName(const std::type_info& type);

template <class T>
std::string classNameOf(const T& object) {
  return demangledClassName(typeid(object));
}

}  // namespace mirevo::ui
