// The system's local time of day, to the hundredth of a second.
#include "platform/clock.h"

#include <chrono>
#include <ctime>

namespace lumora {

TimeOfDay SystemTimeOfDay() {
  using namespace std::chrono;
  const auto now = system_clock::now();
  const std::time_t seconds = system_clock::to_time_t(now);
  std::tm local{};
  localtime_r(&seconds, &local);
  const auto sinceSecond = now - system_clock::from_time_t(seconds);
  const int hundredths = static_cast<int>(duration_cast<milliseconds>(sinceSecond).count() / 10);
  return {local.tm_hour, local.tm_min, local.tm_sec, hundredths < 0 ? 0 : hundredths % 100};
}

}  // namespace lumora
