// The demo: the app itself, played as a player would. It runs the program's own AppDelegate in
// the desktop presenter and, on the same main loop, taps and types through the X server (the
// window's normal event path) on the real WebKitGTK page and the channel's screens, takes a
// picture of the window at each step and lists the steps at the end. ./run uses it when there
// is no display; the product executable carries none of it.
//
//   demo --screenshots DIR
#include <gtk/gtk.h>

#include <cstdio>
#include <filesystem>
#include <algorithm>
#include <functional>
#include <iostream>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/AppDelegate.h"
#include "app/ViewController.h"
#include "channel-sdk/account/BVOSubNameVC.h"
#include "channel-sdk/account/QZAlterLoginVC.h"
#include "channel-sdk/account/QZLoginView.h"
#include "channel-sdk/account/QZNoticeVC.h"
#include "channel-sdk/pay/QZNewPayVC.h"
#include "channel-sdk/usercenter/BVOHelperBtn.h"
#include "channel-sdk/usercenter/QZSuspendVC.h"
#include "channel-sdk/usercenter/panel/QZSuHomeMsgVC.h"
#include "channel-sdk/usercenter/panel/QZSuHomeVC.h"
#include "desktop/MainLoop.h"
#include "speed-tool/AccTouch.h"
#include "desktop/Presenter.h"
#include "foundation/Format.h"
#include "foundation/Log.h"
#include "sandbox/demo/XInput.h"
#include "ui/Application.h"
#include "ui/Button.h"
#include "ui/NavigationController.h"
#include "ui/TableView.h"
#include "ui/ViewLookup.h"
#include "ui/Window.h"

namespace {

class Demo {
 public:
  Demo(desktop::Presenter& presenter, std::filesystem::path pictures)
      : presenter_(presenter), pictures_(std::move(pictures)) {
    log_.setEcho(true);
  }

  // The road: page, login window, login, ball, assistant panel and messages, role, pay centre,
  // payment. Answers whether every
  // step was reached.
  bool play() {
    if (!step("page shown", [&] { return pageText("document.getElementById('bridge').textContent") == "bridge ready"; },
              30))
      return false;

    // The host itself starts a login a second after the SDK has started.
    if (!step("login window", [&] { return loginFormShown(); }, 20, 1.0)) return false;
    auto form = QZAlterLoginVC::openWindow()->loginView();
    tapView(form->loginName());
    typeText("player01");
    tapView(form->loginPwd());
    typeText("secret1");
    tapView(ui::findViewByText(form, "登录"));

    // The notice after the welcome step, then the sub-account list.
    if (!wait([&] { return noticeButton() || subAccountRow(); }, 20)) return fail("the notice or the sub-accounts");
    settle(0.5);
    if (auto button = noticeButton()) {
      tapView(button);
      if (!wait([&] { return subAccountRow() != nullptr; }, 20)) return fail("the sub-accounts");
    }
    settle(0.5);
    tapView(subAccountRow());
    if (!step("logged in", [&] { return pageHeard("action 3"); }, 30, 1.0)) return false;
    if (!step("assistant ball", [&] { return ballShown(); }, 10, 0.5)) return false;
    if (!playPanel()) return false;

    tapPageButton("setRoleInfo");
    if (!step("role reported", [&] { return log_.contains("TovukanSDK设置角色信息：提交成功"); }, 20, 0.5)) return false;

    tapPageButton("pay");
    if (!step("pay centre", [&] { return payCentreReady(); }, 20, 1.0)) return false;
    auto centre = payCentre();
    tapView(ui::findViewByOutlet(centre->view(), "ptbIconBtn"));
    settle(0.3);
    tapView(ui::findViewByOutlet(centre->view(), "payBtn"));
    if (!step("paid", [&] { return pageHeard("action 7"); }, 30, 1.0)) return false;
    return playSpeed();
  }

  // The speed ball (the channel switched it on when the login window opened): its panel, a rate
  // of 5 started, and the page's time of day running five times as fast.
  bool playSpeed() {
    // Let a notice the payment left behind go first.
    settle(1.0);
    if (auto back = ui::findViewByText(nullptr, "返回游戏")) tapView(back);
    auto ball = AccTouch::getInstance();
    if (!wait([&] { return !ball->isHidden(); }, 10)) return fail("the speed ball");
    settle(3.5);  // it comes to rest half hidden at its edge
    const auto frame = ball->frame();
    clickAtScreenPoint({std::max(frame.origin.x, 0.0) + 12, frame.origin.y + frame.size.height / 2});
    if (!step("speed panel", [&] { return speedPanel() != nullptr; }, 10, 0.5)) return false;
    auto panel = speedPanel();
    for (int i = 0; i < 4; ++i) tapView(ui::findViewByText(panel, "＋\n加速"));
    tapView(ui::findViewByText(panel, "开始"));
    tapView(closeButton(panel));
    if (!wait([&] { return pageText(kPageClockRate) == "5"; }, 10)) return fail("the page's clock at rate 5");
    auto rate = pageClockRate();
    if (rate) std::cout << "demo: the page's time of day ran " << *rate << " times as fast as its steady clock" << std::endl;
    return step("speed on", [&] { return rate && *rate >= 4.5 && *rate <= 5.5; }, 1, 0.2);
  }

  // The rate the page's clock runs at once it has the speed tool's state: "" while it runs at
  // the real pace.
  static constexpr const char* kPageClockRate =
      "(function(){var c=window.__orvantaPageClock,s=c&&c.state();return s&&s.running?String(s.rate):'';})()";

  // The page's time of day against its own steady clock over one interval of about 2 s, both
  // read in the page at its two ends: a busy machine may stretch the interval, but it stretches
  // both clocks alike.
  std::optional<double> pageClockRate() {
    pageText("(function(){var d=Date.now(),p=performance.now();window.orvantaDemoRate='';"
             "setTimeout(function(){window.orvantaDemoRate=String((Date.now()-d)/(performance.now()-p));},2000);"
             "return '';})()");
    std::optional<double> rate;
    wait(
        [&] {
          auto text = pageText("window.orvantaDemoRate");
          if (text && !text->empty()) rate = std::stod(*text);
          return rate.has_value();
        },
        30);
    return rate;
  }

  // The assistant panel from the ball, its home page with the stand-in's data, the messages
  // list from its "more" button; then back to the game, where the ball shows again.
  bool playPanel() {
    // A ball resting half hidden at its edge comes out at the first tap and opens at the next.
    for (int i = 0; i < 3 && !panel(); ++i) {
      settle(1.0);
      auto window = BVOHelperBtn::shared()->window();
      if (!window) break;
      const auto frame = window->frame();
      clickAtScreenPoint({std::max(frame.origin.x, 0.0) + 12, frame.origin.y + frame.size.height / 2});
    }
    if (!step("assistant panel", [&] { return panelHomeReady(); }, 20, 1.0)) return false;
    tapView(panelHome()->moreBtn());
    if (!step("messages", [&] { return messagesList() != nullptr; }, 20, 1.2)) return false;
    // The list's back button, then the dimmed game beside the card.
    auto list = messagesList();
    tapView(ui::findViewByText(list->view(), "消息列表")->superview()->subviews().front());
    settle(1.2);
    auto shown = panel();
    const auto window = shown->view()->window();
    clickAt({window->bounds().size.width - 10, window->bounds().size.height / 2}, window);
    return wait([&] { return !panel() && ballShown(); }, 10) || fail("back to the game from the assistant panel");
  }

  std::shared_ptr<QZSuspendVC> panel() const {
    for (const auto& window : ui::Application::shared().windows()) {
      auto root = window->rootViewController();
      if (auto shown = root ? std::dynamic_pointer_cast<QZSuspendVC>(root->presentedViewController()) : nullptr) {
        return shown;
      }
    }
    return nullptr;
  }

  std::shared_ptr<QZSuHomeVC> panelHome() const {
    auto shown = panel();
    if (!shown || shown->childViewControllers().empty()) return nullptr;
    return std::dynamic_pointer_cast<QZSuHomeVC>(shown->childViewControllers().front());
  }

  bool panelHomeReady() const {
    auto home = panelHome();
    return home && home->isViewLoaded() && home->view()->window() && home->nameL() &&
           home->nameL()->text().rfind("玩家:", 0) == 0 && !home->msgData().empty();
  }

  // The messages list over the panel once it shows its first rows.
  std::shared_ptr<QZSuHomeMsgVC> messagesList() const {
    auto shown = panel();
    if (!shown) return nullptr;
    auto list = std::dynamic_pointer_cast<QZSuHomeMsgVC>(shown->childViewControllers().back());
    auto table = list ? list->tableView() : nullptr;
    if (!table || !table->window() || table->numberOfRowsInSection(0) == 0) return nullptr;
    return list;
  }

  // The speed panel's window, found by its start button.
  std::shared_ptr<ui::View> speedPanel() const {
    auto start = ui::findViewByText(nullptr, "开始");
    if (!start || !start->window() || start->window()->isHidden()) return nullptr;
    return start->window();
  }

  // The panel's close button: the small picture-only button at the card's corner.
  static std::shared_ptr<ui::View> closeButton(const std::shared_ptr<ui::View>& root) {
    return ui::findView(root, [](const ui::View& v) {
      auto* button = dynamic_cast<const ui::Button*>(&v);
      return button && v.frame().size.width == 20 && v.frame().size.height == 20 && button->imageForState(0) != nullptr;
    });
  }

  void list() const {
    std::cout << "Steps reached:\n";
    for (const auto& line : steps_) std::cout << "  " << line << "\n";
    std::cout << std::flush;
  }

 private:
  // Waits for the step's condition, lets the screen settle, photographs it.
  bool step(const std::string& name, const std::function<bool()>& reached, double seconds, double settleFor = 0.3) {
    if (!wait(reached, seconds)) return fail(name);
    settle(settleFor);
    // A screen still on its way in would be photographed half there.
    wait([&] { return !presenter_.moving(); }, 5);
    auto file = pictures_ / foundation::format("%02zu-%s.png", steps_.size() + 1, stem(name).c_str());
    std::string line = name;
    if (presenter_.screenshot(file)) line += " (" + file.string() + ")";
    steps_.push_back(line);
    std::cout << "demo: step: " << line << std::endl;
    return true;
  }

  bool fail(const std::string& what) {
    auto file = pictures_ / "not-reached.png";
    presenter_.screenshot(file);
    std::cerr << "demo: not reached: " << what << " (" << file.string() << ")" << std::endl;
    return false;
  }

  static std::string stem(const std::string& name) {
    std::string out;
    for (char c : name) out += (c == ' ') ? '-' : c;
    return out;
  }

  bool wait(const std::function<bool()>& pred, double seconds) { return desktop::MainLoop::runUntil(pred, seconds); }
  void settle(double seconds) {
    desktop::MainLoop::runUntil([] { return false; }, seconds);
    presenter_.update();
  }

  // --- the page

  std::shared_ptr<ViewController> game() const {
    for (const auto& window : ui::Application::shared().windows()) {
      if (auto vc = std::dynamic_pointer_cast<ViewController>(window->rootViewController())) return vc;
    }
    return nullptr;
  }

  // The text a script gives in the game page, waited for on the main loop.
  std::optional<std::string> pageText(const std::string& script) {
    auto vc = game();
    if (!vc || !vc->webView()) return std::nullopt;
    auto result = std::make_shared<std::optional<web::ScriptResult>>();
    vc->webView()->evaluateScript(script, [result](const web::ScriptResult& r) { *result = r; });
    desktop::MainLoop::runUntil([result] { return result->has_value(); }, 5);
    if (!result->has_value() || !(*result)->value) return std::nullopt;
    return *(*result)->value;
  }

  bool pageHeard(const std::string& what) {
    auto text = pageText("document.getElementById('messages').textContent");
    return text && text->find(what) != std::string::npos;
  }

  // Taps the page's own button for an action where the page shows it.
  void tapPageButton(const std::string& action) {
    auto where = pageText("(function(){var r=document.querySelector('[data-action=\"" + action +
                          "\"]').getBoundingClientRect();return Math.round(r.left+r.width/2)+','+"
                          "Math.round(r.top+r.height/2);})()");
    auto vc = game();
    if (!where || !vc) return;
    auto comma = where->find(',');
    if (comma == std::string::npos) return;
    ui::Point inPage{std::stod(where->substr(0, comma)), std::stod(where->substr(comma + 1))};
    auto view = vc->webView();
    clickAt(view->convertPointToView(inPage, nullptr), view->window());
  }

  // --- the channel's screens

  bool loginFormShown() const {
    auto screen = QZAlterLoginVC::openWindow();
    auto form = screen ? screen->loginView() : nullptr;
    return form && form->loginName() && form->window();
  }

  std::shared_ptr<ui::View> noticeButton() const {
    auto screen = QZAlterLoginVC::openWindow();
    if (!screen) return nullptr;
    for (const auto& child : screen->childViewControllers()) {
      if (auto notice = std::dynamic_pointer_cast<QZNoticeVC>(child)) {
        auto button = notice->isViewLoaded() ? ui::findViewByText(notice->view(), "我知道了") : nullptr;
        if (button && button->window()) return button;
      }
    }
    return nullptr;
  }

  std::shared_ptr<ui::View> subAccountRow() const {
    auto screen = QZAlterLoginVC::openWindow();
    auto subs = screen ? std::dynamic_pointer_cast<BVOSubNameVC>(screen->presentedViewController()) : nullptr;
    auto table = subs ? subs->tableView() : nullptr;
    if (!table || !table->window()) return nullptr;
    auto cells = table->visibleCells();
    return cells.empty() ? nullptr : cells.front();
  }

  bool ballShown() const {
    if (!BVOHelperBtn::isCreate()) return false;
    auto window = BVOHelperBtn::shared()->window();
    return window && !window->isHidden();
  }

  std::shared_ptr<QZNewPayVC> payCentre() const {
    auto vc = game();
    auto nav = vc ? std::dynamic_pointer_cast<ui::NavigationController>(vc->presentedViewController()) : nullptr;
    if (!nav) {
      // The pay centre goes over the top window's screen, whichever that is.
      for (const auto& window : ui::Application::shared().windows()) {
        auto root = window->rootViewController();
        if (!root) continue;
        nav = std::dynamic_pointer_cast<ui::NavigationController>(root->presentedViewController());
        if (nav) break;
      }
    }
    if (!nav || nav->viewControllers().empty()) return nullptr;
    return std::dynamic_pointer_cast<QZNewPayVC>(nav->viewControllers().front());
  }

  bool payCentreReady() const {
    auto centre = payCentre();
    if (!centre || !centre->isViewLoaded() || !centre->view()->window()) return false;
    auto coins = ui::findViewByOutlet(centre->view(), "ptbIconBtn");
    return coins && !coins->isHidden();
  }

  // --- input through the X server

  void tapView(const std::shared_ptr<ui::View>& view) {
    if (!view || !view->window()) return;
    auto bounds = view->bounds();
    ui::Point centre{bounds.origin.x + bounds.size.width / 2, bounds.origin.y + bounds.size.height / 2};
    clickAt(view->convertPointToView(centre, nullptr), view->window());
  }

  // A point in a window's coordinates, clicked on the screen.
  void clickAt(ui::Point inWindow, const std::shared_ptr<ui::Window>& window) {
    ui::Point onScreen = inWindow;
    if (window) {
      onScreen.x += window->frame().origin.x;
      onScreen.y += window->frame().origin.y;
    }
    clickAtScreenPoint(onScreen);
  }

  void clickAtScreenPoint(ui::Point onScreen) {
    int originX = 0, originY = 0;
    gdk_window_get_origin(gtk_widget_get_window(presenter_.window()), &originX, &originY);
    demo::clickOnScreen(originX + static_cast<int>(onScreen.x), originY + static_cast<int>(onScreen.y));
    settle(0.3);
  }

  void typeText(const std::string& text) {
    demo::typeOnKeyboard(text);
    settle(0.3);
  }

  desktop::Presenter& presenter_;
  std::filesystem::path pictures_;
  foundation::LogCapture log_;
  std::vector<std::string> steps_;
};

}  // namespace

int main(int argc, char** argv) {
  std::filesystem::path pictures = std::filesystem::current_path();
  for (int i = 1; i < argc; ++i) {
    std::string arg = argv[i];
    if (arg == "--screenshots" && i + 1 < argc) {
      pictures = argv[++i];
    } else {
      std::cerr << "usage: demo [--screenshots DIR]\n";
      return 2;
    }
  }
  std::error_code error;
  std::filesystem::create_directories(pictures, error);

  try {
    desktop::Presenter presenter;
    auto& app = ui::Application::shared();
    app.setDelegate(std::make_shared<AppDelegate>());
    app.launch();
    presenter.update();
    Demo demo(presenter, pictures);
    const bool whole = demo.play();
    demo.list();
    return whole ? 0 : 1;
  } catch (const std::runtime_error& failure) {
    std::cerr << "demo: " << failure.what() << "\n";
    return 1;
  }
}
