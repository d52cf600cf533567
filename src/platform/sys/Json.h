#pragma once

#include <nlohmann/json.hpp>

namespace mirevo {

// Server data keeps its insertion order, so body texts and their signatures
// are deterministic.
using Json = nlohmann::ordered_json;

}  // namespace mirevo
