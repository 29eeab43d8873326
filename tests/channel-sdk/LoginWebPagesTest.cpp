// The login window's two web pages, reached from the form as a player reaches them: the user
// agreement from the registration form's agreement line and the forgotten-password page from
// the login form. Each opens over the form in the login window's navigation, loads its page
// from the channel stand-in (headless engine), shows its title view, and its back returns to
// the form with what the player typed.
#include <gtest/gtest.h>

#include "LoginWindowFixture.h"
#include "channel-sdk/ui-kit/BundleImage.h"
#include "channel-sdk/ui-kit/QZBaseVC.h"
#include "channel-sdk/usercenter/panel/QZLoginWebPages.h"
#include "ui/ImageView.h"
#include "ui/Label.h"
#include "ui/NavigationController.h"
#include "ui/NavigationItem.h"
#include "ui/Renderer.h"
#include "web/Backend.h"
#include "web/PageView.h"

namespace {

using loginwindow::LoginWindowTest;

struct PageLink {
  const char* name;
  QZLoginView::Style style;  // the form that holds the link
  const char* link;          // the link's title
  const char* path;          // the page's path at the stand-in
  const char* route;         // what the stand-in records it under
  const char* outlet;        // the scene's web view
  const char* title;         // the page's title view
  const char* icon;          // the picture beside the title
};

void PrintTo(const PageLink& c, std::ostream* os) { *os << c.name; }

class LoginWebPages : public LoginWindowTest, public testing::WithParamInterface<PageLink> {
 protected:
  void SetUp() override {
    LoginWindowTest::SetUp();
    if (IsSkipped() || HasFatalFailure()) return;
    web::setBackend(web::Backend::Headless);
  }

  std::shared_ptr<ui::NavigationController> nav() const { return screen()->navigationController(); }

  // The two fields of the form in its style: the name and the password.
  std::pair<std::shared_ptr<ui::TextField>, std::shared_ptr<ui::TextField>> fields() const {
    if (form()->UsingStyle() == QZLoginView::Login) return {form()->loginName(), form()->loginPwd()};
    return {form()->registerName(), form()->registerpwd()};
  }

  static std::shared_ptr<web::PageView> shownWebView(const std::shared_ptr<ui::ViewController>& page) {
    if (auto agreement = std::dynamic_pointer_cast<QZShowHTMLVC>(page)) return agreement->WebView();
    if (auto forget = std::dynamic_pointer_cast<QZForgetPasswordVC>(page)) return forget->web();
    return nullptr;
  }

  static std::shared_ptr<ui::Button> backButton(const std::shared_ptr<ui::ViewController>& page) {
    const auto& item = page->navigationItem()->leftBarButtonItem();
    return item && item->customView() ? testsupport::findViewOfType<ui::Button>(item->customView()) : nullptr;
  }
};

TEST_P(LoginWebPages, TheLinkOpensThePageOverTheFormAndBackFindsTheFormAsItWas) {
  const PageLink& c = GetParam();
  ASSERT_NO_FATAL_FAILURE(open());
  ASSERT_TRUE(nav()) << "the login window has its navigation";
  if (c.style == QZLoginView::AccountRegister) {
    ASSERT_TRUE(tapTitled("账号注册"));
  }
  ASSERT_EQ(form()->UsingStyle(), c.style);
  auto [name, password] = fields();
  ASSERT_TRUE(name && password);
  testsupport::type(name, "player01");
  testsupport::type(password, "secret12");
  ASSERT_TRUE(ui::snapshot(picturePath(std::string("login-form-") + c.name + ".png")));

  ASSERT_TRUE(tapTitled(c.link));
  ASSERT_EQ(nav()->viewControllers().size(), 2u) << "the page is pushed onto the login window's navigation";
  auto page = nav()->topViewController();
  auto webView = shownWebView(page);
  ASSERT_TRUE(webView) << "the page's own screen";
  EXPECT_EQ(webView, page->outlets().view<web::PageView>(c.outlet)) << "the scene's web view";
  EXPECT_EQ(page->view()->window(), screen()->keyWindow());
  EXPECT_FALSE(nav()->isNavigationBarHidden());
  clock_.advance(1);  // the push's transition

  const std::string address = server.channelHost() + c.path;
  ASSERT_TRUE(testsupport::waitFor([&] { return server.requests(c.route).size() == 1; }))
      << "the stand-in was asked for " << c.path;
  ASSERT_TRUE(testsupport::waitFor([&] { return !webView->isLoading() && webView->url() == address; }))
      << "the page loaded " << address << ", shows " << webView->url();

  auto titleView = nav()->navigationBar()->viewWithTag(QZBaseVC::kTitleViewTag);
  ASSERT_TRUE(titleView) << "the page's title view is in the bar";
  EXPECT_TRUE(testsupport::findViewByText(titleView, c.title));
  auto icon = testsupport::findViewOfType<ui::ImageView>(titleView);
  ASSERT_TRUE(icon) << "the place of the title's icon";
  ASSERT_TRUE(icon->image()) << "the title shows its icon";
  auto shipped = BundleImage::named(c.icon);
  ASSERT_TRUE(shipped) << c.icon << " is in the channel bundle";
  EXPECT_EQ(icon->image()->pngData(), shipped->pngData()) << c.icon;
  nav()->view()->layoutIfNeeded();
  ASSERT_TRUE(ui::snapshot(picturePath(std::string("login-page-") + c.name + ".png")));

  ASSERT_TRUE(testsupport::tap(backButton(page)));
  clock_.advance(1);
  EXPECT_EQ(nav()->topViewController(), screen());
  EXPECT_EQ(nav()->viewControllers().size(), 1u);
  EXPECT_TRUE(nav()->isNavigationBarHidden());
  EXPECT_TRUE(form()->isDescendantOf(screen()->keyWindow().get()));
  EXPECT_EQ(form()->transform(), ui::Transform::identity());
  EXPECT_EQ(form()->UsingStyle(), c.style);
  EXPECT_EQ(name->text(), "player01");
  EXPECT_EQ(password->text(), "secret12");
  EXPECT_TRUE(server.requests("login/dologin").empty()) << "opening a page logs nobody in";
  EXPECT_TRUE(failures_.empty() && successes_.empty()) << "nor reports anything";
}

INSTANTIATE_TEST_SUITE_P(
    Login, LoginWebPages,
    testing::Values(PageLink{"agreement", QZLoginView::AccountRegister, "《用户协议》",
                             sandbox::ChannelApiServer::kAgreementPagePath, "Agreement/xieyi", "WebView", "用户协议",
                             "QZ_User_Protocol"},
                    PageLink{"forgotten-password", QZLoginView::Login, "忘记密码",
                             sandbox::ChannelApiServer::kForgetPasswordPath,
                             sandbox::ChannelApiServer::kForgetPasswordPath, "web", "忘记密码", "QZ_ForgetPwd_Icon"}),
    testsupport::CaseName());

}  // namespace
