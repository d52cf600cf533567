// What the sample account's books hold, read from the peers' world by the
// roads walked at the prompt.
#pragma once

#include <string>
#include <vector>

#include "platform/sys/Json.h"
#include "tests/gateway/sample/SamplePeers.h"
#include "tests/gateway/sample/SampleWorld.h"

namespace mirevo::testing {

// The takeaway orders of the sample account's order book, oldest first.
inline std::vector<Json> takeawayOrdersOf(SamplePeers& peers) {
  std::vector<Json> out;
  peers.world.locked([&](Json& world) {
    for (const auto& entry : world["orders"][sample::kAccountPin]) {
      if (entry.value("specialServiceTag", "") == "vexo_wm") out.push_back(entry);
    }
  });
  return out;
}

// The id, as text, of the sample account's address whose text field `key`
// is `value` ("groupName" "家", "fullAddress" …); empty when none is.
inline std::string addressIdWhere(SamplePeers& peers, const std::string& key, const std::string& value) {
  std::string id;
  peers.world.locked([&](Json& world) {
    for (const auto& address : world["addressBooks"][sample::kAccountPin]["addresses"]) {
      if (address.value(key, "") == value) id = std::to_string(address["id"].get<long long>());
    }
  });
  return id;
}

}  // namespace mirevo::testing
