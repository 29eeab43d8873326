/*
 * Exercises NotificationCenter: observers are registered by name and optional sender, and post
 * delivers a Notification carrying the name, sender and userInfo. Observers are removed by token,
 * also from inside a running post, and handlers run on the posting thread. defaultCenter returns
 * one instance. The fixture gives each test a fresh center, two sender addresses and a recorder
 * that appends a label to heard_.
 */
#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <vector>

#include "foundation/NotificationCenter.h"

namespace foundation {
namespace {

class NotificationCenterTest : public testing::Test {
 protected:
  NotificationCenter center_;
  // Only the addresses of these ints matter: they serve as two distinct senders.
  int senderA_ = 0, senderB_ = 0;
  std::vector<std::string> heard_;
  NotificationCenter::Handler recorder(std::string who) {
    // The handler captures the fixture and the label by value, and appends the label each time it
    // is called.
    return [this, who](const Notification&) { heard_.push_back(who); };
  }
};

TEST_F(NotificationCenterTest, ObserversHearTheirNameFromTheirSender) {
  struct Case {
    const char* posted;
    const void* object;
    std::vector<std::string> heard;
  };
  // A null sender registers the observer for that name from any sender.
  center_.addObserver("login", nullptr, recorder("any"));
  center_.addObserver("login", &senderA_, recorder("fromA"));
  center_.addObserver("logout", nullptr, recorder("logout"));
  // Posting from senderA reaches "any" and then "fromA", in registration order. senderB reaches
  // only "any", and names match case-sensitively, so "Login" and "" reach no observer.
  const Case cases[] = {
      {"login", nullptr, {"any"}},
      {"login", &senderA_, {"any", "fromA"}},
      {"login", &senderB_, {"any"}},
      {"logout", &senderA_, {"logout"}},
      {"Login", nullptr, {}},
      {"", nullptr, {}},
  };
  for (const Case& c : cases) {
    heard_.clear();
    center_.post(c.posted, c.object);
    EXPECT_EQ(heard_, c.heard) << c.posted;
  }
}

TEST_F(NotificationCenterTest, TheNotificationCarriesNameSenderAndUserInfo) {
  Notification got;
  center_.addObserver("pay", nullptr, [&](const Notification& n) { got = n; });
  center_.post("pay", &senderA_, Value{{"amount", 6}});
  EXPECT_EQ(got.name, "pay");
  EXPECT_EQ(got.object, &senderA_);
  EXPECT_EQ(got.userInfo, (Value{{"amount", 6}}));
}

TEST_F(NotificationCenterTest, ARemovedObserverIsNotCalled) {
  const auto token = center_.addObserver("x", nullptr, recorder("first"));
  center_.addObserver("x", nullptr, recorder("second"));
  center_.removeObserver(token);
  center_.removeObserver(token);  // twice is harmless
  center_.post("x");
  EXPECT_EQ(heard_, (std::vector<std::string>{"second"}));
}

TEST_F(NotificationCenterTest, ObserversMayRemoveThemselvesAndOthersDuringAPost) {
  NotificationCenter::Token self = 0, later = 0;
  // During the first post this handler removes itself and the observer registered after it, and
  // adds a new one.
  self = center_.addObserver("x", nullptr, [&](const Notification&) {
    heard_.push_back("self");
    center_.removeObserver(self);
    center_.removeObserver(later);
    center_.addObserver("x", nullptr, recorder("added during the post"));
  });
  later = center_.addObserver("x", nullptr, recorder("later"));
  center_.post("x");
  // "later" is removed before its turn, so it is not called, and the observer added during the
  // post does not run in that same post.
  EXPECT_EQ(heard_, (std::vector<std::string>{"self"}));
  heard_.clear();
  center_.post("x");
  // Only the observer added during the first post remains.
  EXPECT_EQ(heard_, (std::vector<std::string>{"added during the post"}));
}

TEST_F(NotificationCenterTest, HandlersRunOnThePostingThreadAndMayPostAgain) {
  std::thread::id ranOn;
  center_.addObserver("outer", nullptr, [&](const Notification&) {
    ranOn = std::this_thread::get_id();
    // This post from inside a handler runs the inner observers at once, so "inner" is recorded
    // before the outer post returns.
    center_.post("inner");
  });
  center_.addObserver("inner", nullptr, recorder("inner"));
  std::thread::id poster;
  std::thread([&] {
    poster = std::this_thread::get_id();
    center_.post("outer");
  }).join();
  // Both handlers ran on the thread that posted.
  EXPECT_EQ(ranOn, poster);
  EXPECT_EQ(heard_, (std::vector<std::string>{"inner"}));
}

TEST(DefaultNotificationCenterTest, IsOneCenterForTheProcess) {
  // Repeated calls return the same object.
  EXPECT_EQ(&NotificationCenter::defaultCenter(), &NotificationCenter::defaultCenter());
}

}  // namespace
}  // namespace foundation
