#pragma once
// What an interface file hands the object that owns its tree: views by outlet name and
// layout constraints by name.
#include <map>
#include <memory>
#include <string>

namespace ui {

class View;
class LayoutConstraint;

class Outlets {
 public:
  static const Outlets& none();

  void addView(const std::string& name, const std::shared_ptr<View>& view) { views_[name] = view; }
  void addConstraint(const std::string& name, const std::shared_ptr<LayoutConstraint>& c) { constraints_[name] = c; }

  // The view of that outlet as T, or nullptr (no such outlet, another class, or gone).
  template <typename T = View>
  std::shared_ptr<T> view(const std::string& name) const {
    auto it = views_.find(name);
    return it == views_.end() ? nullptr : std::dynamic_pointer_cast<T>(it->second.lock());
  }
  std::shared_ptr<LayoutConstraint> constraint(const std::string& name) const {
    auto it = constraints_.find(name);
    return it == constraints_.end() ? nullptr : it->second;
  }
  const std::map<std::string, std::weak_ptr<View>>& views() const { return views_; }
  const std::map<std::string, std::shared_ptr<LayoutConstraint>>& constraints() const { return constraints_; }

 private:
  // Views are held weakly, as outlets are: the tree owns them.
  std::map<std::string, std::weak_ptr<View>> views_;
  std::map<std::string, std::shared_ptr<LayoutConstraint>> constraints_;
};

inline const Outlets& Outlets::none() {
  static const Outlets empty;
  return empty;
}

}  // namespace ui
