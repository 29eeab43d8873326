#pragma once
// Tests that need the keychain: ./test provides an unlocked keyring and says so (ORVANTA_KEYRING=1);
// a bare run of a test program elsewhere may have none.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "foundation/Keychain.h"

// In a fixture's SetUp (or a test body): skips the test when no secret service answers, or
// fails it when ./test promised a keyring that is not there.
#define ORVANTA_REQUIRE_KEYCHAIN()                                                               \
  do {                                                                                           \
    if (!::foundation::Keychain::isAvailable()) {                                                \
      if (const char* promised = std::getenv("ORVANTA_KEYRING"); promised && std::string(promised) == "1") \
        FAIL() << "no secret service answers although the test services were started";          \
      GTEST_SKIP() << "no secret service on this session bus";                                   \
    }                                                                                            \
  } while (false)
