/*
 * Slides pages over the assistant panel's card. presentOverPanel parks a page's view at the card's
 * bounds, shifted right by kSlideDistance, and makes the page a child of the panel. slideIn
 * springs the view back to identity, and slideOut springs it right again before detaching both the
 * view and the controller. While either spring runs, showWebViews keeps every EngineView in the
 * page's tree hidden, and slideIn shows them again only if the view really ended at identity.
 * openWebPage chains these steps for a QZSuWebVC, giving it slideOutBlock as its removeBlock.
 */
#include "channel-sdk/usercenter/panel/QZSubPage.h"

#include "channel-sdk/core/URLEncode.h"
#include "channel-sdk/usercenter/QZSuspendVC.h"
#include "channel-sdk/usercenter/panel/QZSuWebVC.h"
#include "foundation/Log.h"
#include "ui/InterfaceFile.h"
#include "web/EngineView.h"

namespace QZSubPage {

namespace {

constexpr double kDamping = 1.0;
constexpr double kVelocity = 0;
constexpr const char* kStoryboard = "QZSuspendVC";

// Walks the whole subtree depth first and toggles only web::EngineView nodes. Views of other kinds
// keep their own hidden state.
void showWebViews(ui::View& view, bool shown) {
  if (dynamic_cast<web::EngineView*>(&view)) view.setHidden(!shown);
  for (const auto& sub : view.subviews()) showWebViews(*sub, shown);
}

}  // namespace

void slideIn(ui::ViewController& page) {
  auto view = page.view();
  showWebViews(*view, false);
  ui::View::animateWithSpring(
      kSlideDuration, 0, kDamping, kVelocity, 0, [view] { view->setTransform(ui::Transform::identity()); },
      [weak = std::weak_ptr<ui::View>(view)](bool) {
        // The page may have been released meanwhile, or already sent out again, leaving a
        // transform other than identity. In both cases its web views stay hidden.
        auto shown = weak.lock();
        if (shown && shown->transform() == ui::Transform::identity()) showWebViews(*shown, true);
      });
}

void slideOut(const std::shared_ptr<ui::ViewController>& page) {
  // A missing page, or one whose view was never loaded, has nothing on screen to slide.
  if (!page || !page->isViewLoaded()) return;
  auto view = page->view();
  showWebViews(*view, false);
  ui::View::animateWithSpring(
      kSlideDuration, 0, kDamping, kVelocity, 0,
      [view] { view->setTransform(ui::Transform::translation(kSlideDistance, 0)); },
      [page](bool) {
        // The completion holds page strongly, so the controller outlives the spring until it has
        // detached itself.
        page->view()->removeFromSuperview();
        page->removeFromParentViewController();
      });
}

RemoveBlock slideOutBlock() { return [](const std::shared_ptr<ui::ViewController>& page) { slideOut(page); }; }

bool presentOverPanel(ui::ViewController& opener, const std::shared_ptr<ui::ViewController>& page) {
  auto panel = opener.parentViewController();
  // The card is found by tag in the parent's view. It is null when opener has no parent, the
  // parent's view isn't loaded, or no view carries the tag.
  auto card = panel && panel->isViewLoaded() ? panel->view()->viewWithTag(QZSuspendVC::kSubPageHostTag) : nullptr;
  if (!card || !page) {
    foundation::log("QZSubPage: the page is on no assistant panel to slide over");
    return false;
  }
  const auto& view = page->view();
  view->setFrame(card->bounds());
  view->setTransform(ui::Transform::translation(kSlideDistance, 0));
  card->addSubview(view);
  panel->addChildViewController(page);
  return true;
}

std::shared_ptr<QZSuWebVC> openWebPage(ui::ViewController& opener, const std::string& url, const std::string& name) {
  auto board = opener.storyboard();
  // An opener that wasn't made from a storyboard falls back to the named storyboard in the SDK's
  // bundle.
  if (!board) board = ui::InterfaceFile::named(kStoryboard, URLEncode::getBundlePath());
  auto page = board ? std::dynamic_pointer_cast<QZSuWebVC>(board->instantiateViewController("QZSuWebVC")) : nullptr;
  if (!page) {
    foundation::log("QZSubPage: the storyboard has no channel web page");
    return nullptr;
  }
  page->setUrl(url);
  page->setName(name);
  page->setRemoveBlock(slideOutBlock());
  // On a failed placement the configured page is dropped and the caller gets nullptr.
  if (!presentOverPanel(opener, page)) return nullptr;
  return page;
}

}  // namespace QZSubPage
