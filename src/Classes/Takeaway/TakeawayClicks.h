#pragma once

#include <optional>
#include <string>

#include "Classes/App/StatisticsHooks.h"

namespace mirevo {

// The takeaway screens' click records: the event names both id and
// function; a hand-off also names the next page and its parameter.
inline ClickArguments takeawayClick(const char* eventId, std::optional<std::string> nextPage = std::nullopt,
                                    std::optional<std::string> nextParam = std::nullopt) {
  ClickArguments arguments;
  arguments.eventId = eventId;
  arguments.eventFunc = eventId;
  arguments.nextPageName = std::move(nextPage);
  arguments.nextPageParam = std::move(nextParam);
  return arguments;
}

}  // namespace mirevo
