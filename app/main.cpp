// The process entry: the application with AppDelegate, shown by the desktop presenter.
#include <iostream>
#include <memory>
#include <stdexcept>

#include "app/AppDelegate.h"
#include "desktop/Presenter.h"
#include "foundation/NamedException.h"

int main() {
  try {
    return desktop::Presenter::run(std::make_shared<AppDelegate>());
  } catch (const foundation::NamedException&) {
    throw;  // the host's programming errors ("getPlugin", "init") end the app as they are
  } catch (const std::runtime_error& error) {
    // Nothing to show the game on (no display): say so instead of aborting.
    std::cerr << "orvanta: " << error.what() << "\n";
    return 1;
  }
}
