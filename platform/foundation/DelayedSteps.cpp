#include "foundation/DelayedSteps.h"

namespace foundation {

DelayedSteps::DelayedSteps() : state_(std::make_shared<State>()) {}

DelayedSteps::~DelayedSteps() { cancelAll(); }

void DelayedSteps::after(double seconds, std::function<void()> step) {
  auto loop = RunLoop::main();
  // The id is known only once the timer exists; the step finds itself through a shared slot.
  auto id = std::make_shared<RunLoop::TimerId>(0);
  std::weak_ptr<State> weak = state_;
  *id = loop->postAfter(seconds, [weak, id, step = std::move(step)] {
    auto state = weak.lock();
    if (!state || state->waiting.erase(*id) == 0) return;
    step();
  });
  state_->waiting.insert(*id);
}

void DelayedSteps::cancelAll() {
  auto loop = RunLoop::main();
  for (RunLoop::TimerId id : state_->waiting) loop->cancel(id);
  state_->waiting.clear();
}

std::size_t DelayedSteps::pending() const { return state_->waiting.size(); }

}  // namespace foundation
