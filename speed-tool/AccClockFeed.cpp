#include "speed-tool/AccClockFeed.h"

#include <web/PageClock.h>

#include "speed-tool/AccTool.h"
#include "speed-tool/HookClass.h"

namespace {

void publishCounters(const ScaledTimeCounters& counters) {
  auto tool = AccTool::share();
  web::PageClock::publish({tool->do_rating(), tool->rate(), counters.lastRealMicros, counters.lastScaledMicros});
}

}  // namespace

void AccClockFeed::setRunning(bool running) {
  auto tool = AccTool::share();
  if (tool->do_rating() == running) return;
  if (running) {
    tool->setDo_rating(true);
    publishCounters(settleScaledTime(tool->rate()));
  } else {
    auto counters = settleScaledTime(tool->rate());
    tool->setDo_rating(false);
    publishCounters(counters);
  }
}

void AccClockFeed::setRate(float rate) {
  auto tool = AccTool::share();
  if (tool->rate() == rate) return;
  if (tool->do_rating()) {
    publishCounters(settleScaledTime(tool->rate(), [&] { tool->setRate(rate); }));
  } else {
    tool->setRate(rate);
    publish();
  }
}

void AccClockFeed::publish() { publishCounters(scaledTimeCounters()); }
