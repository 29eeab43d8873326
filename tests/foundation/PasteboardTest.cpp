// The general pasteboard keeps the text copied last and hands each copy to the desktop's sink.
#include "foundation/Pasteboard.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace {

using foundation::Pasteboard;

class PasteboardTest : public testing::Test {
 protected:
  void TearDown() override {
    board->setSink(nullptr);
    board->clear();
  }
  std::shared_ptr<Pasteboard> board = Pasteboard::general();
};

TEST_F(PasteboardTest, KeepsTheTextCopiedLast) {
  EXPECT_FALSE(board->string());
  board->setString("A-1");
  board->setString("B-2");
  EXPECT_EQ(board->string(), "B-2");
  EXPECT_EQ(Pasteboard::general()->string(), "B-2");
  board->clear();
  EXPECT_FALSE(board->string());
}

TEST_F(PasteboardTest, HandsEveryCopyMadeAfterTheSinkWasSetToIt) {
  board->setString("before");
  std::vector<std::string> sunk;
  board->setSink([&](const std::string& text) {
    sunk.push_back(text);
    // The sink may read the board back without deadlock.
    EXPECT_EQ(Pasteboard::general()->string(), text);
  });
  board->setString("");
  board->setString("码 42");
  EXPECT_EQ(sunk, (std::vector<std::string>{"", "码 42"}));
  board->setSink(nullptr);
  board->setString("after");
  EXPECT_EQ(sunk.size(), 2u);
}

}  // namespace
