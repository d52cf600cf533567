/*
 * Extracts the dialable part of a phone text.
 */
#include "Common/PhoneNumber.h"

namespace mirevo {
namespace {

constexpr size_t kFewestDigits = 3;

bool isDigit(char c) { return c >= '0' && c <= '9'; }
bool isDialable(char c) { return isDigit(c) || c == '+' || c == '-'; }
// Written inside a number to group its digits; never dialled.
bool isGrouping(char c) { return c == ' ' || c == '(' || c == ')'; }

}  // namespace

std::string dialableCharacters(std::string_view number) {
  std::string run;
  size_t digits = 0;
  for (const char c : number) {
    if (isDialable(c)) {
      run.push_back(c);
      if (isDigit(c)) ++digits;
    } else if (!run.empty() && !isGrouping(c)) {
      break;
    }
  }
  return digits >= kFewestDigits ? run : std::string();
}

}  // namespace mirevo
