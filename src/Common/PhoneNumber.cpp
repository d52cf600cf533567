#include "Common/PhoneNumber.h"

namespace mirevo {

std::string dialableCharacters(std::string_view number) {
  std::string out;
  for (const char c : number) {
    if ((c >= '0' && c <= '9') || c == '+' || c == '-') out.push_back(c);
  }
  return out;
}

}  // namespace mirevo
