#pragma once
// The assistant panel as the floating ball shows it: presented over a game screen in the key
// window, against the channel stand-in, with the headless web engine for its web pages.
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "ListPageFixture.h"
#include "channel-sdk/usercenter/QZSuspendVC.h"
#include "channel-sdk/usercenter/panel/QZSuHomeVC.h"

namespace paneltest {

class AssistantPanelTest : public listpages::ListPageTest {
 protected:
  void SetUp() override;
  void TearDown() override;

  // The panel presented over the game with its home page; with settle, after the home page has
  // its data and newest messages. Nothing when the panel or its home page is missing or a wait
  // failed (the failure says which): a test asserts what it gets, and may then use home().
  std::shared_ptr<QZSuspendVC> openPanel(bool settle = true);
  std::shared_ptr<QZSuHomeVC> home() const;
  // Moves the manual clock past a slide and lets the network and the main loop run dry. It
  // asserts: call it through ASSERT_NO_FATAL_FAILURE.
  void slide();
  // The URLs handed to the system since SetUp.
  std::vector<std::string> opened;

  std::shared_ptr<ui::ViewController> game_ = std::make_shared<ui::ViewController>();
  std::shared_ptr<QZSuspendVC> panel_;

 private:
  std::optional<testsupport::ScopedEnv> chatPage_;
};

}  // namespace paneltest
