// The time of day to the hundredth of a second, injected so tests can fix it.
#pragma once

#include <functional>

namespace lumora {

struct TimeOfDay {
  int hours = 0, minutes = 0, seconds = 0, hundredths = 0;
};

using Clock = std::function<TimeOfDay()>;

TimeOfDay SystemTimeOfDay();

}  // namespace lumora
