#pragma once
// Finding views in the window stack by what a person sees (a text) or by how an interface file
// names them (an outlet), for whoever drives screens from outside: the tests and the demo
// driver. Main thread only.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "ui/View.h"

namespace ui {

// The text a view shows: a label's text, a button's current title, a field's text.
std::string textOf(const View& view);

// Lookups in a view tree (root included), depth first; root null searches every window,
// front to back.
std::shared_ptr<View> findView(const std::shared_ptr<View>& root,
                                   const std::function<bool(const View&)>& match);
std::vector<std::shared_ptr<View>> findViews(const std::shared_ptr<View>& root,
                                                 const std::function<bool(const View&)>& match);
std::shared_ptr<View> findViewByTag(const std::shared_ptr<View>& root, int tag);
std::shared_ptr<View> findViewByText(const std::shared_ptr<View>& root, const std::string& text);
std::shared_ptr<View> findViewByOutlet(const std::shared_ptr<View>& root, const std::string& name);

template <typename T>
std::shared_ptr<T> findViewOfType(const std::shared_ptr<View>& root) {
  return std::dynamic_pointer_cast<T>(findView(root, [](const View& v) { return dynamic_cast<const T*>(&v) != nullptr; }));
}

}  // namespace ui
