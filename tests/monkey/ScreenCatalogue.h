#pragma once

#include <string>
#include <vector>

namespace mirevo::testing {

// Every screen class the application has: the classes under src/Classes that
// derive from the stand-in's view controller and that no other class derives
// from (a base such as BaseViewController is never shown by itself). The
// build reads the class lines of the headers, so a new screen counts at once.
std::vector<std::string> allScreenClasses();

}  // namespace mirevo::testing
