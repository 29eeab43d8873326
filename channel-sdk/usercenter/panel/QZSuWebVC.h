#pragma once
// The assistant panel's web page (a message, the activity, the user page, feedback): slides in
// over the panel's card, shows a loading line per load, the given title or else the page's
// own, hands QQ links to the system, and tells the home page when the user page reports a
// finished identity check. The page goes through its removeBlock (the opener's slide-out).
// A scene of the "QZSuspendVC" storyboard. Main thread only.
#include <functional>
#include <memory>
#include <string>

#include "channel-sdk/ui-kit/QZWebProgressLayer.h"
#include "ui/Label.h"
#include "ui/ViewController.h"
#include "web/PageView.h"

class QZSuWebVC : public ui::ViewController, public web::PageViewDelegate {
 public:
  using RemoveBlock = std::function<void(const std::shared_ptr<ui::ViewController>& page)>;

  // Posted (no object, no user information) when the user page reports a finished identity check.
  static constexpr const char* kRzNotification = "QZ_RZ_NOTIFI";
  static constexpr const char* kIdentifyMarker = "identifySuccess";
  // Where the loading line lies: under the title bar, across the card.
  static constexpr double kProgressTop = 44;

  QZSuWebVC();
  ~QZSuWebVC() override;

  void viewDidLoad() override;
  void viewDidAppear(bool animated) override;
  void goBack();
  void removeClick();

  bool webViewShouldStartLoad(web::PageView& view, const web::NavigationAction& action) override;
  void webViewDidStartLoad(web::PageView& view) override;
  void webViewDidFinishLoad(web::PageView& view) override;
  void webViewDidFailLoad(web::PageView& view, const web::LoadError& error) override;

  const std::string& url() const { return url_; }
  void setUrl(std::string url) { url_ = std::move(url); }
  const std::string& name() const { return name_; }
  void setName(std::string name) { name_ = std::move(name); }
  const RemoveBlock& removeBlock() const { return removeBlock_; }
  void setRemoveBlock(RemoveBlock block) { removeBlock_ = std::move(block); }
  std::shared_ptr<web::PageView> webView() const { return outlets().view<web::PageView>("webView"); }
  std::shared_ptr<ui::Label> titleL() const { return outlets().view<ui::Label>("titleL"); }
  std::shared_ptr<QZWebProgressLayer> progressLayer() const { return progressLayer_.lock(); }

  // Whether an address of a navigation may mark the player real-named: an http(s) address on
  // the channel's web host (where the user page lives) that carries the marker.
  static bool isIdentifySuccess(const std::string& address);

 private:
  std::string url_;
  std::string name_;
  RemoveBlock removeBlock_;
  std::weak_ptr<QZWebProgressLayer> progressLayer_;
};

// What the channel's web pages of the panel share: the loading line of each load start, QQ
// links handed to the system, and the web cache switched off after each load and emptied when
// the page goes.
namespace QZPanelWeb {

// A new loading line at (0, top, 300, 2) in view, started; the caller keeps only the newest.
std::shared_ptr<QZWebProgressLayer> startLine(ui::View& view, double top);
// Hands an address with a QQ app link ("mqq://", "mqqapi://") to the system; true when it was one.
bool openAppLink(const std::string& address);
// The three cache switches in the standard user defaults, written after every finished load.
void switchOffCaches();
// Empties the shared web cache (a page of the panel went away).
void clearSharedCache();

}  // namespace QZPanelWeb
