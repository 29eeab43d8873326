#pragma once
// The busy cover of a screen: a dimmed layer with a white spinner laid over one view while a
// request of that view runs, taking the touches meant for it.
//
// The login view (waiting for the notice), the sub-account screen (adding one) and the pay
// centre (waiting for the pay ways) each show one over their own view, not the app-wide HUD:
// the cover belongs to the view, goes with it, and never hides another screen's wait. Keep one
// BusyCover as a member; showing it again moves the cover rather than stacking a second.
// Main thread only.
#include <memory>

#include "ui/View.h"

class BusyCover {
 public:
  // Lays the cover over the whole of view, solid black at alpha dim under the spinner.
  void showOver(const std::shared_ptr<ui::View>& view, double dim);
  // Takes the cover away and drops it; nothing when none is shown.
  void hide();
  bool isShown() const { return cover_ != nullptr; }
  // The cover while shown, else nullptr.
  const std::shared_ptr<ui::View>& view() const { return cover_; }

 private:
  std::shared_ptr<ui::View> cover_;
};
