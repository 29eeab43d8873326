#pragma once
// Steps an object schedules on the main run loop for later, and calls off together.
//
// Screens run a step "in a moment" (hide a toast, log in after the form has shown, move on
// after a countdown) and must be able to drop every step still waiting when the player leaves
// or another step replaces them. A raw postAfter id per step gets lost; this keeps them as
// one group. A step never runs after cancelAll() or after the owner of this object is gone,
// so a step may use its owner freely (capture `this`) as long as the DelayedSteps is a member.
// Main thread only.
#include <cstddef>
#include <functional>
#include <memory>
#include <set>

#include "foundation/RunLoop.h"

namespace foundation {

class DelayedSteps {
 public:
  DelayedSteps();
  ~DelayedSteps();  // cancels what is still waiting
  DelayedSteps(const DelayedSteps&) = delete;
  DelayedSteps& operator=(const DelayedSteps&) = delete;

  // step after seconds on the Clock, on the main run loop.
  void after(double seconds, std::function<void()> step);
  // Drops every step still waiting; steps added afterwards run as usual.
  void cancelAll();
  // How many steps are still waiting.
  std::size_t pending() const;

 private:
  struct State {
    std::set<RunLoop::TimerId> waiting;
  };
  std::shared_ptr<State> state_;
};

}  // namespace foundation
