/*
 * Tests of AlertController presented from a screen: dismissal order against action handlers,
 * button order and disabled actions, and title and message styling. Each test installs
 * ScopedUIReset and a Presenter, so the alert sits over a key, visible window. Taps go through the
 * hit-tested tap helpers.
 */
#include <gtest/gtest.h>

#include "support/ui/UITestSupport.h"
#include "ui/AlertController.h"
#include "ui/Window.h"

using namespace ui;

namespace {

// A visible key window whose root screen presents the alerts, so tap takes the hit-tested touch
// path.
struct Presenter {
  std::shared_ptr<Window> window = std::make_shared<Window>();
  std::shared_ptr<ViewController> screen = std::make_shared<ViewController>();
  Presenter() {
    window->setRootViewController(screen);
    window->makeKeyAndVisible();
  }
};

}  // namespace

TEST(AlertController, ShowsOverItsPresenterAndAnActionDismissesThenRunsItsHandler) {
  testsupport::ScopedUIReset reset;
  Presenter p;
  std::vector<std::string> log;
  auto alert = std::make_shared<AlertController>("礼包码已复制", "使用说明：x");
  // The handler records whether the alert still has a presenter when it runs. The expected "gone"
  // shows that dismissal comes before the handler.
  auto ok = AlertAction::make("知道了", AlertActionStyle::Default, [&](AlertAction& a) {
    log.push_back(a.title() + (alert->presentingViewController() ? " shown" : " gone"));
  });
  ok->setTitleTextColor(Color(1, 127 / 255.0, 0));
  alert->addAction(ok);
  p.screen->presentViewController(alert, true);
  EXPECT_EQ(p.screen->presentedViewController(), alert);
  // Presenting an alert must not make the screen underneath disappear.
  EXPECT_TRUE(p.screen->isAppearing()) << "the presenter stays visible under the alert";
  ASSERT_EQ(AlertController::visibleAlertControllers().size(), 1u);
  auto button = alert->buttonForAction(ok);
  ASSERT_TRUE(button);
  EXPECT_EQ(button->currentTitleColor(), Color(1, 127 / 255.0, 0));
  EXPECT_TRUE(testsupport::findViewByText(p.window, "使用说明：x"));

  // Taps through the controller search in tapAlertAction, which uses the visible alert
  // controllers.
  ASSERT_TRUE(testsupport::tapAlertAction("知道了"));
  EXPECT_EQ(log, std::vector<std::string>{"知道了 gone"});
  EXPECT_EQ(p.screen->presentedViewController(), nullptr);
  EXPECT_TRUE(AlertController::visibleAlertControllers().empty());
  // With the alert gone and no plain alert view showing, the helper has nothing to tap and reports
  // failure.
  EXPECT_FALSE(testsupport::tapAlertAction("知道了"));
}

TEST(AlertController, TheCancelActionStandsFirstAndDisabledActionsDoNothing) {
  testsupport::ScopedUIReset reset;
  Presenter p;
  int runs = 0;
  auto alert = std::make_shared<AlertController>("t", "m");
  auto later = AlertAction::make("Later", AlertActionStyle::Default, [&](AlertAction&) { ++runs; });
  auto cancel = AlertAction::make("Cancel", AlertActionStyle::Cancel);
  later->setEnabled(false);
  alert->addAction(later);
  alert->addAction(cancel);
  p.screen->presentViewController(alert, false);
  // The controller's view is expected to be an AlertView, whose buttons list gives the order as
  // shown.
  auto shown = std::dynamic_pointer_cast<AlertView>(alert->view());
  ASSERT_NE(shown, nullptr) << "the alert screen shows an alert view";
  auto& buttons = shown->buttons();
  ASSERT_EQ(buttons.size(), 2u);
  // Cancel was added second but stands at index 0.
  EXPECT_EQ(buttons[0], alert->buttonForAction(cancel));
  // tap fails because the hit test does not land on the disabled button, so the handler never
  // runs.
  EXPECT_FALSE(testsupport::tapAlertAction("Later")) << "a disabled button takes no tap";
  EXPECT_EQ(runs, 0);
  EXPECT_FALSE(testsupport::tapAlertAction("Nope"));
  ASSERT_TRUE(testsupport::tapAlertAction("Cancel"));
  EXPECT_EQ(p.screen->presentedViewController(), nullptr);
}

TEST(AlertController, TitleAndMessageTakeTheirFontsAndColours) {
  testsupport::ScopedUIReset reset;
  Presenter p;
  auto alert = std::make_shared<AlertController>("提示", "根据规定");
  alert->setTitleStyle({Font::systemFont(18), Color::black()});
  alert->setMessageStyle({Font::systemFont(15), Color::darkGray()});
  alert->addAction(AlertAction::make("确定", AlertActionStyle::Default));
  p.screen->presentViewController(alert, true);
  auto title = std::dynamic_pointer_cast<Label>(testsupport::findViewByText(p.window, "提示"));
  auto message = std::dynamic_pointer_cast<Label>(testsupport::findViewByText(p.window, "根据规定"));
  ASSERT_TRUE(title && message);
  EXPECT_EQ(title->font(), Font::systemFont(18));
  EXPECT_EQ(title->textColor(), Color::black());
  EXPECT_EQ(message->font(), Font::systemFont(15));
  EXPECT_EQ(message->textColor(), Color::darkGray());
  // Unstyled alerts keep the alert's own fonts.
  auto plain = std::make_shared<AlertView>("t", "m", std::weak_ptr<AlertViewDelegate>(), std::string("ok"));
  plain->show();
  ASSERT_TRUE(plain->titleLabel());
  EXPECT_EQ(plain->titleLabel()->font(), Font::boldSystemFont(17));
  ASSERT_TRUE(plain->messageLabel());
  EXPECT_EQ(plain->messageLabel()->font(), Font::systemFont(13));
  // Dismissed without animation so it does not remain among the visible alerts.
  plain->dismissWithClickedButtonIndex(0, false);
}
