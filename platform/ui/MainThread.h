#pragma once
// The screen layer lives on the main thread: views, windows, screens and the application's
// window list are read by the renderer and the event path there, without locks. Work that ends
// on another thread hops to the main queue before it touches a screen.
//
// UI_CHECK_MAIN_THREAD() at the top of a mutator makes a call from another thread stop the
// program at once, naming the call, in checked builds (ORVANTA_THREAD_CHECKS: builds with debug
// information, so every test run), instead of racing the renderer unseen. Release builds
// compile it away.
#include "foundation/RunLoop.h"

namespace ui::detail {

// Logs the call and aborts.
[[noreturn]] void calledOffTheMainThread(const char* function);

}  // namespace ui::detail

#if defined(ORVANTA_THREAD_CHECKS) && ORVANTA_THREAD_CHECKS
#define UI_CHECK_MAIN_THREAD()                                                              \
  do {                                                                                      \
    if (!::foundation::RunLoop::isMainThread()) ::ui::detail::calledOffTheMainThread(__PRETTY_FUNCTION__); \
  } while (false)
#else
#define UI_CHECK_MAIN_THREAD() \
  do {                         \
  } while (false)
#endif
