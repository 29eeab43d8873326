/*
 * Keeps at most one cover: showOver first removes any earlier one, then lays a dimmed full-size
 * layer with a centred spinner on top of the view.
 */
#include "channel-sdk/ui-kit/BusyCover.h"

#include "ui/ActivityIndicatorView.h"

void BusyCover::showOver(const std::shared_ptr<ui::View>& view, double dim) {
  hide();
  // hide runs first, so even a null view takes an earlier cover away.
  if (!view) return;
  auto cover = std::make_shared<ui::View>(view->bounds());
  cover->setBackgroundColor(ui::Color::black(dim));
  auto spinner = std::make_shared<ui::ActivityIndicatorView>(ui::ActivityIndicatorStyle::WhiteLarge);
  spinner->setCenter(cover->bounds().center());
  cover->addSubview(spinner);
  spinner->startAnimating();
  view->addSubview(cover);
  cover_ = std::move(cover);
}

void BusyCover::hide() {
  if (!cover_) return;
  cover_->removeFromSuperview();
  cover_.reset();
}
