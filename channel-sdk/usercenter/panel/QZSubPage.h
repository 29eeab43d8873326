#pragma once
// The pages that slide over the assistant panel's card (a channel web page, the messages
// list): put 300 points to the right of the card, they slide into place once on screen and,
// when taken away, slide out to the right and leave the panel. A native web view is not
// clipped by the card on this desktop, so a sliding page's web views stay hidden while it
// slides and show only while it stands in place. Main thread only.
#include <functional>
#include <memory>
#include <string>

#include "ui/ViewController.h"

class QZSuWebVC;

namespace QZSubPage {

constexpr double kSlideDistance = 300;
constexpr double kSlideDuration = 0.8;

// The opener's removal of a page it put over the panel.
using RemoveBlock = std::function<void(const std::shared_ptr<ui::ViewController>& page)>;

// The page's view springs back to its place (its view has appeared).
void slideIn(ui::ViewController& page);
// The page's view springs 300 points to the right; then the view leaves its superview and the
// page its parent.
void slideOut(const std::shared_ptr<ui::ViewController>& page);
// The removal above as a page's removeBlock.
RemoveBlock slideOutBlock();

// Puts page over the panel that opener is a page of (opener's parent): the bounds of the
// panel's card, 300 points to the right, in the card, a child of the panel. False (and a log
// line) when opener is on no panel.
bool presentOverPanel(ui::ViewController& opener, const std::shared_ptr<ui::ViewController>& page);

// A channel web page from the "QZSuspendVC" storyboard with url, name and the slide-out,
// over opener's panel; nullptr when it cannot be made or placed.
std::shared_ptr<QZSuWebVC> openWebPage(ui::ViewController& opener, const std::string& url, const std::string& name);

}  // namespace QZSubPage
