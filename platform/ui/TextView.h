#pragma once
// A scrolling view of multi-line text; the text sits at the top, wrapped to the view's width
// less the text container insets, and the content size follows it. A text view that is not
// editable only shows its text (the notice screens use it so).
#include <memory>
#include <string>

#include "ui/Label.h"
#include "ui/ScrollView.h"

namespace ui {

class TextView : public ScrollView {
 public:
  TextView();
  explicit TextView(const Rect& frame);

  std::string className() const override { return "TextView"; }

  const std::string& text() const;
  void setText(std::string text);
  const Font& font() const;
  void setFont(const Font& font);
  const Color& textColor() const;
  void setTextColor(const Color& c);
  bool isEditable() const { return editable_; }
  void setEditable(bool e) { editable_ = e; }
  bool isSelectable() const { return selectable_; }
  void setSelectable(bool s) { selectable_ = s; }
  const EdgeInsets& textContainerInset() const { return inset_; }
  void setTextContainerInset(const EdgeInsets& i);

  void layoutSubviews() override;

 private:
  std::shared_ptr<Label> label_;
  bool editable_ = true;
  bool selectable_ = true;
  EdgeInsets inset_{8, 5, 8, 5};
};

}  // namespace ui
