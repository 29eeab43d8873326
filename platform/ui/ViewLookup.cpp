/*
 * Searches view trees for the first view, or all views, that match a predicate. The walk is depth
 * first and visits each node before its subviews. With a null root, overlay windows are searched
 * and then ordinary windows, each list taken from last to first. Single lookups stop at the first
 * window that has a match. textOf gives the shown text of labels, buttons and text fields, and an
 * empty string for other views.
 */
#include "ui/ViewLookup.h"

#include "ui/Application.h"
#include "ui/Button.h"
#include "ui/Label.h"
#include "ui/TextField.h"
#include "ui/Window.h"

namespace ui {

std::string textOf(const View& view) {
  if (auto* label = dynamic_cast<const Label*>(&view)) return label->text();
  if (auto* button = dynamic_cast<const Button*>(&view)) return button->currentTitle();
  if (auto* field = dynamic_cast<const TextField*>(&view)) return field->text();
  return {};
}

namespace {

void collect(const std::shared_ptr<View>& view, const std::function<bool(const View&)>& match,
             std::vector<std::shared_ptr<View>>& out, bool firstOnly) {
  // In first-only mode, once out holds an entry every remaining branch returns at once, which
  // prunes the rest of the walk.
  if (!view || (firstOnly && !out.empty())) return;
  if (match(*view)) {
    out.push_back(view);
    // Only first-only mode stops here; findViews keeps descending, so a match's own subviews can
    // match too.
    if (firstOnly) return;
  }
  for (const auto& sub : view->subviews()) collect(sub, match, out, firstOnly);
}

std::vector<std::shared_ptr<View>> roots(const std::shared_ptr<View>& root) {
  if (root) return {root};
  auto& app = Application::shared();
  std::vector<std::shared_ptr<View>> all;
  auto overlays = app.overlayWindows();
  auto windows = app.windows();
  // Both application lists are walked from their last entry to their first, with all overlays
  // placed before any ordinary window.
  for (auto it = overlays.rbegin(); it != overlays.rend(); ++it) all.push_back(*it);
  for (auto it = windows.rbegin(); it != windows.rend(); ++it) all.push_back(*it);
  return all;
}

}  // namespace

std::shared_ptr<View> findView(const std::shared_ptr<View>& root,
                                   const std::function<bool(const View&)>& match) {
  std::vector<std::shared_ptr<View>> out;
  for (const auto& r : roots(root)) {
    collect(r, match, out, true);
    // The first root with any match wins; later roots are not searched.
    if (!out.empty()) return out.front();
  }
  return nullptr;
}

std::vector<std::shared_ptr<View>> findViews(const std::shared_ptr<View>& root,
                                                 const std::function<bool(const View&)>& match) {
  std::vector<std::shared_ptr<View>> out;
  for (const auto& r : roots(root)) collect(r, match, out, false);
  return out;
}

std::shared_ptr<View> findViewByTag(const std::shared_ptr<View>& root, int tag) {
  return findView(root, [tag](const View& v) { return v.tag() == tag; });
}

std::shared_ptr<View> findViewByText(const std::shared_ptr<View>& root, const std::string& text) {
  // The control itself, not the label inside it.
  return findView(root, [&](const View& v) {
    if (textOf(v) != text) return false;
    auto parent = v.superview();
    // Rejects a matching view whose direct superview is a Button showing the same text, so only
    // the button itself answers for that text.
    return !(parent && dynamic_cast<const Button*>(parent.get()) && textOf(*parent) == text);
  });
}

std::shared_ptr<View> findViewByOutlet(const std::shared_ptr<View>& root, const std::string& name) {
  return findView(root, [&](const View& v) { return v.name() == name; });
}

}  // namespace ui
