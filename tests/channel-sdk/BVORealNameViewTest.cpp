// The real-name form from the bundle, driven as a player would against the channel API stand-in:
// its look, the form that must be filled in, submitting, declining, and what the delegate hears.
#include "channel-sdk/account/BVORealNameView.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "PostLoginFixture.h"
#include "channel-sdk/core/ShareVale.h"
#include "ui/Renderer.h"

namespace {

using postlogin::PostLoginTest;

// Remembers what the form told it.
class RecordingDelegate : public BVORealNameDelegate {
 public:
  // Records the form by address and the reply by pointer, so tests can compare identity with form_
  // and reply_.
  void BVORealNameView(::BVORealNameView& view, const std::shared_ptr<LoginResult>& response) override {
    forms.push_back(&view);
    responses.push_back(response);
  }
  std::vector<const ::BVORealNameView*> forms;
  std::vector<std::shared_ptr<LoginResult>> responses;
};

class RealNameFormTest : public PostLoginTest {
 protected:
  // The reply starts uncertified ("0") with a known limit time, so the tests can see which fields
  // a check rewrites. The delegate and the reply are set before the form is shown.
  void SetUp() override {
    PostLoginTest::SetUp();
    reply_->setUserName(postlogin::kPlayer);
    reply_->setRzStatus("0");
    reply_->setLmitTime("1700000000000");
    form_ = BVORealNameView::realNameView();
    ASSERT_TRUE(form_);
    form_->setDelegate(delegate_);
    form_->setReponse(reply_);
  }

  // Centres the form in the window, adds it and lays it out. Button frames depend on that layout,
  // which reads the reply's isMustRZ.
  void show() {
    form_->setCenter(window_->bounds().center());
    window_->addSubview(form_);
    window_->layoutIfNeeded();
  }

  // Types the name into the first field and the ID number into the second.
  void fillIn(const std::string& name, const std::string& number) {
    testsupport::type(form_->realNameF(), name);
    testsupport::type(form_->userNumberF(), number);
  }

  std::shared_ptr<LoginResult> reply_ = std::make_shared<LoginResult>();
  std::shared_ptr<RecordingDelegate> delegate_ = std::make_shared<RecordingDelegate>();
  std::shared_ptr<BVORealNameView> form_;
};

TEST_F(RealNameFormTest, ComesFromTheBundleWithItsRowsAndButtonsRounded) {
  // The frame comes from the bundle's layout: 300 by 310 points.
  EXPECT_EQ(form_->frame(), ui::Rect(0, 0, 300, 310));
  for (const auto& row : {form_->nameView(), form_->numberView()}) {
    ASSERT_TRUE(row);
    EXPECT_EQ(row->cornerRadius(), 5);
    EXPECT_EQ(row->borderWidth(), 1);
    EXPECT_EQ(row->borderColor(), ui::Color::gray(2.0 / 3.0));
  }
  for (const auto& button : {form_->btn(), form_->refuseBtn()}) {
    ASSERT_TRUE(button);
    EXPECT_EQ(button->cornerRadius(), 5);
  }
  EXPECT_TRUE(form_->realNameF());
  EXPECT_TRUE(form_->userNumberF());
}

// When the account must certify, decline is hidden and submit fills the width: 18 + 264 + 18 =
// 300, the form's full width.
TEST_F(RealNameFormTest, AnAccountThatMustCertifyCannotDeclineAndSubmitSpansTheForm) {
  reply_->setIsMustRZ(true);
  show();
  EXPECT_TRUE(form_->refuseBtn()->isHidden());
  EXPECT_EQ(form_->btn()->frame().x(), 18);
  EXPECT_EQ(form_->btn()->frame().width(), 264);
}

TEST_F(RealNameFormTest, AnAccountThatMayDeclineKeepsBothButtons) {
  show();
  EXPECT_FALSE(form_->refuseBtn()->isHidden());
  EXPECT_LT(form_->btn()->frame().width(), 264);
}

// The scripted reply carries the toast text in b. It also carries frz 1, nrz "2" and a new lmit,
// which the test later finds copied into the reply and into ShareVale. The delegate stays silent
// until 1 s after the toast appears.
TEST_F(RealNameFormTest, AnAcceptedFormUpdatesTheMinorsRulesAndTellsTheDelegateASecondLater) {
  server.scriptJson("login/idcheck", {{"z", "1"}, {"b", "认证成功"}, {"frz", 1}, {"nrz", "2"}, {"lmit", "1800000000000"}});
  show();
  fillIn("张三", "110101199001011234");
  ASSERT_TRUE(testsupport::tap(form_->btn()));
  ASSERT_NO_FATAL_FAILURE(settle("login/idcheck"));
  // The request body must decode, and it carries the name as r and the ID number as id.
  const auto sent = server.receivedFields("login/idcheck");
  ASSERT_EQ(sent.size(), 1u);
  ASSERT_TRUE(sent[0]) << "the request's body decodes";
  EXPECT_EQ((*sent[0])["r"], "张三");
  EXPECT_EQ((*sent[0])["id"], "110101199001011234");
  EXPECT_TRUE(testsupport::findViewByText(form_, "认证成功")) << "the toast shows inside the form";
  EXPECT_TRUE(delegate_->forms.empty());

  clock_.advance(1.0);
  ASSERT_TRUE(testsupport::waitFor([&] { return !delegate_->forms.empty(); })) << "waited for the delegate to hear";
  EXPECT_EQ(delegate_->forms[0], form_.get());
  EXPECT_EQ(delegate_->responses[0], reply_);
  EXPECT_TRUE(reply_->isMustRZ());
  EXPECT_EQ(reply_->rzStatus(), "2");
  EXPECT_EQ(reply_->lmitTime(), "1800000000000");
  EXPECT_EQ(reply_->userName(), postlogin::kPlayer) << "only the minors' fields change";
  EXPECT_EQ(ShareVale::sharedInstance()->isRz(), "2");
}

// The first submission, with an empty number, only toasts: even after the 1 s wait, rzStatus stays
// "0" and the delegate hears nothing. The second, with the number filled in, must become the
// server's second request and ends with rzStatus "1".
TEST_F(RealNameFormTest, ARefusalIsToastedAndTheFormStaysForAnotherTry) {
  show();
  fillIn("张三", "");
  ASSERT_TRUE(testsupport::tap(form_->btn()));
  ASSERT_NO_FATAL_FAILURE(settle("login/idcheck"));
  EXPECT_TRUE(testsupport::findViewByText(form_, "请填写真实姓名和身份证号"));
  clock_.advance(1.0);
  ASSERT_NO_FATAL_FAILURE(settle("login/idcheck"));
  EXPECT_TRUE(delegate_->forms.empty());
  EXPECT_EQ(reply_->rzStatus(), "0");

  testsupport::type(form_->userNumberF(), "110101199001011234");
  ASSERT_TRUE(testsupport::tap(form_->btn()));
  // The submission is sent asynchronously, so the test waits for the server to count it before
  // settling.
  ASSERT_TRUE(testsupport::waitFor([&] { return server.requestCount("login/idcheck") == 2; }))
      << "waited for the second submission to reach the stand-in";
  ASSERT_NO_FATAL_FAILURE(settle("login/idcheck"));
  clock_.advance(1.0);
  ASSERT_TRUE(testsupport::waitFor([&] { return !delegate_->forms.empty(); })) << "waited for the delegate to hear";
  EXPECT_EQ(reply_->rzStatus(), "1");
}

// Without a delegate, an accepted form leaves both ShareVale's flag and the reply at "0", even
// after the delay.
TEST_F(RealNameFormTest, WithoutADelegateAnAcceptedFormChangesNothing) {
  form_->setDelegate(nullptr);
  ShareVale::sharedInstance()->setIsRz("0");
  show();
  fillIn("张三", "110101199001011234");
  ASSERT_TRUE(testsupport::tap(form_->btn()));
  ASSERT_NO_FATAL_FAILURE(settle("login/idcheck"));
  clock_.advance(1.0);
  ASSERT_NO_FATAL_FAILURE(settle("login/idcheck"));
  EXPECT_EQ(ShareVale::sharedInstance()->isRz(), "0");
  EXPECT_EQ(reply_->rzStatus(), "0");
}

// Declining tells the delegate at once, with no clock advance, and sends no check request.
TEST_F(RealNameFormTest, DecliningHandsTheDelegateTheLoginReplyUnchanged) {
  show();
  ASSERT_TRUE(testsupport::tap(form_->refuseBtn()));
  ASSERT_EQ(delegate_->forms.size(), 1u);
  EXPECT_EQ(delegate_->responses[0], reply_);
  EXPECT_EQ(reply_->rzStatus(), "0");
  EXPECT_EQ(server.requestCount("login/idcheck"), 0u);
}

TEST_F(RealNameFormTest, ATouchOnTheFormEndsEditing) {
  show();
  testsupport::type(form_->realNameF(), "张");
  ASSERT_TRUE(form_->realNameF()->isFirstResponder());
  // Even an empty set of touches makes the name field give up first responder.
  form_->touchesBegan({});
  EXPECT_FALSE(form_->realNameF()->isFirstResponder());
}

TEST_F(RealNameFormTest, PictureOfTheForm) {
  show();
  ASSERT_TRUE(ui::snapshot(picturePath("real-name-form.png")));
  auto image = ui::Renderer().renderScreen(1);
  ASSERT_TRUE(image);
  // Converts the submit button's bounds into window coordinates so they match the pixels of the
  // rendered screen.
  const ui::Rect submit = form_->btn()->convertRectToView(form_->btn()->bounds(), nullptr);
  // Three points in from the button's left edge at mid-height must not be white, so the button
  // draws its own fill there.
  EXPECT_NE(image->pixel(static_cast<int>(submit.x()) + 3, static_cast<int>(submit.midY())), 0xFFFFFFFFu);
}

}  // namespace
