#include "tests/gateway/sample/WorldKeeper.h"

#include <iostream>
#include <string>
#include <utility>
#include <vector>

#include "platform/sys/AppPaths.h"

namespace mirevo::testing {

const sys::Setting kSampleWorldFile{"SAMPLE_WORLD_FILE", "sample-world.json"};
const sys::Setting kSampleWorldFresh{"SAMPLE_WORLD_FRESH", "0"};

namespace {

constexpr int kFormat = 1;
// The login server's sessions, kept in the world beside the rest.
constexpr const char* kLoginSessionsKey = "loginSessions";

using Moves = std::vector<std::pair<std::string, std::string>>;

// Moves every address on an old peer's base to the same path on its new
// one. A base only counts whole: followed by "/" or ending the text.
void rebase(std::string& text, const Moves& moves) {
  std::string out;
  size_t at = 0;
  while (at < text.size()) {
    bool moved = false;
    for (const auto& [from, to] : moves) {
      if (text.compare(at, from.size(), from) != 0) continue;
      const size_t end = at + from.size();
      if (end != text.size() && text[end] != '/') continue;
      out += to;
      at = end;
      moved = true;
      break;
    }
    if (!moved) out.push_back(text[at++]);
  }
  text = std::move(out);
}

void rebaseAll(Json& value, const Moves& moves) {
  if (value.is_string()) {
    rebase(value.get_ref<std::string&>(), moves);
  } else if (value.is_structured()) {
    for (auto& child : value) rebaseAll(child, moves);
  }
}

}  // namespace

WorldKeeper::WorldKeeper(SamplePeers& peers, std::filesystem::path file, bool fresh)
    : peers_(peers), file_(std::move(file)) {
  sys::AppPaths::removeStaleTemporaryFiles(file_);
  if (!fresh && std::filesystem::exists(file_)) {
    const auto text = sys::AppPaths::readFile(file_);
    const Json saved = text ? Json::parse(*text, nullptr, false) : Json(Json::value_t::discarded);
    if (restore(saved)) {
      start_ = Start::Continued;
    } else {
      movedAside_ = sys::AppPaths::moveAside(file_);
      start_ = Start::Damaged;
    }
  }
  SampleWorld& world = peers_.world;
  LoginServer& login = peers_.login;
  login.setSessionsListener([&world, &login] {
    world.locked([&](Json& data) { data[kLoginSessionsKey] = login.sessions(); });
  });
  world.setChangeListener([this](const Json& data) { save(data); });
  // The sessions join the world; a shipped world is thereby written at once.
  world.locked([&](Json& data) { data[kLoginSessionsKey] = login.sessions(); });
}

WorldKeeper::~WorldKeeper() {
  peers_.login.setSessionsListener(nullptr);
  peers_.world.setChangeListener(nullptr);
}

std::filesystem::path WorldKeeper::configuredFile() {
  const std::filesystem::path named = kSampleWorldFile.value();
  return named.is_absolute() ? named : sys::AppPaths::dataDirectory() / named;
}

Json WorldKeeper::peerAddresses() const {
  // Each base without the path's slash, so that it matches whole.
  const auto base = [](std::string address) {
    if (address.ends_with('/')) address.pop_back();
    return address;
  };
  return Json{{"productGateway", base(peers_.productGateway.url(""))},
              {"mainGateway", base(peers_.mainGateway.url(""))},
              {"pictures", peers_.pictures.baseUrl()},
              {"cashier", peers_.cashier.baseUrl()},
              {"login", peers_.login.baseUrl()}};
}

bool WorldKeeper::restore(const Json& saved) {
  if (!saved.is_object() || saved.value("format", 0) != kFormat) return false;
  Json world = saved.value("world", Json());
  const Json before = saved.value("addresses", Json::object());
  if (!world.is_object() || !before.is_object()) return false;
  Moves moves;
  const Json addresses = peerAddresses();
  for (const auto& [peer, now] : addresses.items()) {
    const Json then = before.value(peer, Json());
    if (then.is_string() && then != now) moves.emplace_back(then.get<std::string>(), now.get<std::string>());
  }
  rebaseAll(world, moves);
  const Json sessions = world.value(kLoginSessionsKey, Json::object());
  // Kept parts replace the shipped ones, all or none; parts a newer world
  // added stay. A part of another kind than shipped means a damaged file.
  const bool fits = peers_.world.locked([&](Json& data) {
    for (const auto& [key, value] : world.items()) {
      if (data.contains(key) && data[key].type() != value.type()) return false;
    }
    for (auto& [key, value] : world.items()) data[key] = std::move(value);
    return true;
  });
  if (fits) peers_.login.restoreSessions(sessions);
  return fits;
}

void WorldKeeper::save(const Json& world) noexcept {
  try {
    const Json snapshot{{"format", kFormat}, {"addresses", peerAddresses()}, {"world", world}};
    const std::string text = snapshot.dump(1, ' ', false, Json::error_handler_t::replace);
    if (sys::AppPaths::writeFileAtomically(file_, text)) return;
    std::cerr << "mirevo-gateway: cannot write the sample world to " << file_.string() << std::endl;
  } catch (const std::exception& e) {
    std::cerr << "mirevo-gateway: cannot keep the sample world: " << e.what() << std::endl;
  }
}

}  // namespace mirevo::testing
