#include "platform/ui/ClassName.h"

#include <cxxabi.h>

#include <cstdlib>
#include <memory>

namespace mirevo::ui {

std::string demangledClassName(const std::type_info& type) {
  int status = 0;
  std::unique_ptr<char, void (*)(void*)> raw(abi::__cxa_demangle(type.name(), nullptr, nullptr, &status), std::free);
  std::string name = (status == 0 && raw) ? raw.get() : type.name();
  // Drop template arguments' namespaces no further than the outer name needs.
  const auto lt = name.find('<');
  const auto cut = name.rfind("::", lt == std::string::npos ? std::string::npos : lt);
  if (cut != std::string::npos) name = name.substr(cut + 2);
  return name;
}

}  // namespace mirevo::ui
