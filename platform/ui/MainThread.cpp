#include "ui/MainThread.h"

#include <sys/syscall.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>

namespace ui::detail {

void calledOffTheMainThread(const char* function) {
  // Straight to stderr: the log may itself be busy on the thread that went wrong.
  std::fprintf(stderr, "ui: %s called off the main thread (thread %ld); the screen layer is main-thread only\n",
               function, static_cast<long>(syscall(SYS_gettid)));
  std::fflush(stderr);
  std::abort();
}

}  // namespace ui::detail
