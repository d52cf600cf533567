#pragma once

#include <optional>
#include <string>

#include "Classes/App/StatisticsHooks.h"

namespace mirevo {

// A click record whose event id and function are the same text; the
// arguments not given are absent from the record.
inline ClickArguments storeClick(const std::string& event, std::optional<std::string> pageParam,
                                 std::optional<std::string> nextPageName = std::nullopt,
                                 std::optional<std::string> nextPageParam = std::nullopt,
                                 std::optional<std::string> searchScreening = std::nullopt) {
  ClickArguments click;
  click.pageParam = std::move(pageParam);
  click.eventId = event;
  click.eventFunc = event;
  click.nextPageName = std::move(nextPageName);
  click.nextPageParam = std::move(nextPageParam);
  click.searchScreening = std::move(searchScreening);
  return click;
}

}  // namespace mirevo
