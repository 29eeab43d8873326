// Every test program starts here: its data files go to a fresh temporary directory, so no
// test reads or writes the user's own settings.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <unistd.h>

#include "foundation/RunLoop.h"

int main(int argc, char** argv) {
  testing::InitGoogleTest(&argc, argv);
  std::string dir = (std::filesystem::temp_directory_path() / "orvanta-test-XXXXXX").string();
  if (!mkdtemp(dir.data())) return 2;
  setenv("ORVANTA_DATA_DIR", dir.c_str(), 1);
  setenv("ORVANTA_LANGUAGES", "zh-Hans", 0);
  foundation::RunLoop::main();  // this thread is the main thread
  int result = RUN_ALL_TESTS();
  std::error_code ignored;
  std::filesystem::remove_all(dir, ignored);
  return result;
}
