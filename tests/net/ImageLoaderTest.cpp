/*
 * Checks net::ImageLoader against a local scripted server. A load decodes a PNG into an image view
 * or a button background. A failure leaves the placeholder in place and reports its reason. A
 * newer load for the same view drops the earlier one. Test images are made by filling a colour and
 * encoding it as PNG, so the decoded size and pixels can be compared. waitIdle polls pendingCount
 * down to zero, which the tests use to know that every load has ended.
 */
#include <gtest/gtest.h>

#include <optional>
#include <ostream>

#include "net/ImageLoader.h"
#include "sandbox/ScriptedServer.h"
#include "support/TestSupport.h"

namespace {

using sandbox::Reply;

// For example, pngOf(Color(1, 0, 0), {12, 8}) is a 12 by 8 PNG of one colour, which the first test
// expects to decode back to pixel 0xFFFF0000.
std::string pngOf(const ui::Color& color, ui::Size size) { return ui::Image::filled(color, size)->pngData(); }

class ImageLoaderTest : public testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(server.start()); }

  std::string url(const std::string& path) { return server.baseURL() + path; }
  // Asserts: callers wrap it in ASSERT_NO_FATAL_FAILURE.
  void waitIdle() {
    ASSERT_TRUE(testsupport::waitFor([&] { return loader.pendingCount() == 0; }))
        << "the loader finished its loads: " << loader.pendingCount() << " pending";
  }

  sandbox::ScriptedServer server;
  // Declared before loader, so it is already made when loader{session} is initialised.
  std::shared_ptr<net::Session> session = std::make_shared<net::Session>();
  net::ImageLoader loader{session};
};

TEST_F(ImageLoaderTest, SetsTheDecodedImageIntoTheViewAndTellsTheCompletion) {
  server.script("/logo", Reply::text(pngOf(ui::Color(1, 0, 0), {12, 8}), "image/png"));
  auto view = std::make_shared<ui::ImageView>();
  std::optional<std::error_code> outcome;
  loader.setImage(view, url("logo?ag=1"), nullptr, [&](const std::shared_ptr<ui::Image>& image, const std::error_code& e) {
    outcome = e;
    EXPECT_EQ(view->image(), image) << "set before the completion runs";
  });
  // The load is asynchronous, so right after setImage the view still has no image.
  EXPECT_EQ(view->image(), nullptr);
  ASSERT_TRUE(testsupport::waitFor([&] { return outcome.has_value(); })) << "the completion ran";
  EXPECT_FALSE(*outcome);
  ASSERT_TRUE(view->image());
  EXPECT_EQ(view->image()->size(), (ui::Size{12, 8}));
  EXPECT_EQ(view->image()->pixel(3, 3), 0xFFFF0000u);
  ASSERT_EQ(server.requests("/logo").size(), 1u);
  // The query of the URL reaches the server unchanged.
  EXPECT_EQ(server.requests("/logo")[0].query, "ag=1");
}

struct FailureCase {
  const char* name;
  Reply reply;
  std::error_code expected;  // empty: a transport failure
};

void PrintTo(const FailureCase& c, std::ostream* os) { *os << c.name; }

class ImageLoaderFailure : public ImageLoaderTest, public testing::WithParamInterface<FailureCase> {};

TEST_P(ImageLoaderFailure, LeavesThePlaceholderAndReportsWhy) {
  const auto& c = GetParam();
  std::string address = url("icon");
  // A case with no expected code aims at a closed port, so the error is checked only as a
  // transport error.
  if (c.expected) server.script("/icon", c.reply);
  else address = "http://127.0.0.1:1/icon";  // nothing listens there
  auto button = std::make_shared<ui::Button>();
  auto placeholder = ui::Image::filled(ui::Color::white(), {4, 4});
  std::optional<std::error_code> outcome;
  loader.setBackgroundImage(button, ui::ControlStateNormal, address, placeholder,
                            [&](const std::shared_ptr<ui::Image>& image, const std::error_code& e) {
                              EXPECT_EQ(image, nullptr);
                              outcome = e;
                            });
  ASSERT_TRUE(testsupport::waitFor([&] { return outcome.has_value(); })) << "the completion ran";
  if (c.expected) EXPECT_EQ(*outcome, c.expected);
  else EXPECT_TRUE(net::isTransportError(*outcome)) << outcome->message();
  // The placeholder stays as the background after the failure.
  EXPECT_EQ(button->backgroundImageForState(ui::ControlStateNormal), placeholder);
}

INSTANTIATE_TEST_SUITE_P(
    ImageLoader, ImageLoaderFailure,
    testing::Values(FailureCase{"NotFound", Reply::text("no", "text/plain", 404), net::make_error_code(net::ReplyError::BadStatus)},
                    FailureCase{"NotAnImage", Reply::text("<html>", "text/html"), net::make_error_code(net::ReplyError::NotImage)},
                    FailureCase{"NoServer", Reply{}, {}}),
    testsupport::CaseName());

TEST_F(ImageLoaderTest, AViewsNewerLoadDropsItsEarlierOne) {
  Reply slow = Reply::text(pngOf(ui::Color(1, 0, 0), {2, 2}), "image/png");
  // /old answers 0.3 s late, so the second setImage starts while the first is still in flight.
  slow.delaySeconds = 0.3;
  server.script("/old", slow);
  server.script("/new", Reply::text(pngOf(ui::Color(0, 0, 1), {3, 3}), "image/png"));
  auto cell = std::make_shared<ui::ImageView>();
  int oldCompletions = 0;
  loader.setImage(cell, url("old"), nullptr, [&](const auto&, const auto&) { ++oldCompletions; });
  loader.setImage(cell, url("new"));
  // Only one load is pending, because the newer load for the same view replaced the earlier one.
  EXPECT_EQ(loader.pendingCount(), 1u);
  ASSERT_NO_FATAL_FAILURE(waitIdle());
  EXPECT_EQ(oldCompletions, 0) << "the old row's load was dropped";
  ASSERT_TRUE(cell->image());
  EXPECT_EQ(cell->image()->size(), (ui::Size{3, 3}));

  auto gone = std::make_shared<ui::ImageView>();
  loader.setImage(gone, url("new"));
  std::weak_ptr<ui::ImageView> weak = gone;
  // The only strong reference is dropped while the load is pending; weak must expire, so the
  // loader cannot be keeping the view alive.
  gone.reset();
  ASSERT_NO_FATAL_FAILURE(waitIdle());
  EXPECT_TRUE(weak.expired()) << "the loader holds views weakly";
}

}  // namespace
