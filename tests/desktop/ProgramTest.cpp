// The whole program's shape: the application launched on the presenter, running until it
// terminates.
#include <glib.h>
#include <gtest/gtest.h>

#include "desktop/MainLoop.h"
#include "desktop/Presenter.h"
#include "support/TestSupport.h"
#include "ui/Screen.h"
#include "web/Backend.h"
#include "web/PageView.h"

namespace {

// Presenter::run launches this delegate: it shows a full-screen window with a page, and the page's
// finished load terminates the application, which tells applicationWillTerminate and ends run.
struct App : ui::ApplicationDelegate, web::PageViewDelegate, std::enable_shared_from_this<App> {
  std::shared_ptr<ui::Window> window;
  std::shared_ptr<web::PageView> page;
  bool terminated = false;

  bool applicationDidFinishLaunchingWithOptions(ui::Application&, const foundation::Value&) override {
    window = std::make_shared<ui::Window>(ui::Screen::main()->bounds());
    page = std::make_shared<web::PageView>(window->bounds());
    // weak_from_this needs App to be owned by a shared_ptr, as the test's make_shared does, and
    // keeps the page from holding App alive.
    page->setDelegate(weak_from_this());
    window->addSubview(page);
    window->makeKeyAndVisible();
    page->loadHTMLString("<body style='background:#00ff00'>game</body>", "http://127.0.0.1:9/");
    return true;
  }
  void webViewDidFinishLoad(web::PageView&) override { ui::Application::shared().terminate(); }
  void applicationWillTerminate(ui::Application&) override {
    terminated = true;
    window->setHidden(true);
  }
};

TEST(ProgramTest, TheApplicationRunsOnThePresenterUntilItTerminates) {
  web::setBackend(web::Backend::WebKit);
  ui::Screen::main()->setBounds(ui::Rect(0, 0, 360, 480));
  auto app = std::make_shared<App>();
  // A page that never finishes loading would keep the program running: end it after a generous
  // while, and say so.
  bool gaveUp = false;
  // The watchdog fires at most once, after 120 s: it records that it gave up, terminates the
  // application and removes itself by returning G_SOURCE_REMOVE.
  const guint watchdog = g_timeout_add_seconds(
      120,
      +[](gpointer gaveUp) -> gboolean {
        *static_cast<bool*>(gaveUp) = true;
        ui::Application::shared().terminate();
        return G_SOURCE_REMOVE;
      },
      &gaveUp);
  EXPECT_EQ(desktop::Presenter::run(app), 0);
  // When the watchdog did not fire it is removed here, so it cannot later write into gaveUp once
  // this test has returned.
  if (!gaveUp) g_source_remove(watchdog);
  EXPECT_FALSE(gaveUp) << "the page finished loading, which ends the program, within 120 s";
  EXPECT_TRUE(app->terminated);
  // Clears the shared application's delegate so the singleton no longer points at this test's App.
  ui::Application::shared().setDelegate(nullptr);
}

}  // namespace
