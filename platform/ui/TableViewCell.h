#pragma once
// A row of a table: a content view with a text label (default style), a reuse identifier
// and selected / highlighted states.
#include <memory>
#include <string>

#include "ui/Label.h"
#include "ui/View.h"

namespace ui {

class TableView;

enum class TableViewCellStyle { Default };
enum class TableViewCellSelectionStyle { None, Default };

class TableViewCell : public View {
 public:
  TableViewCell();
  explicit TableViewCell(TableViewCellStyle style, std::string reuseIdentifier = {});

  std::string className() const override { return "TableViewCell"; }

  const std::string& reuseIdentifier() const { return reuseIdentifier_; }
  void setReuseIdentifier(std::string id) { reuseIdentifier_ = std::move(id); }
  // Where the cell's own views go; it fills the cell.
  const std::shared_ptr<View>& contentView();
  // The default style's text, made on first use.
  const std::shared_ptr<Label>& textLabel();

  bool isSelected() const { return selected_; }
  virtual void setSelected(bool selected, bool animated = false);
  bool isHighlighted() const { return highlighted_; }
  virtual void setHighlighted(bool highlighted, bool animated = false);
  TableViewCellSelectionStyle selectionStyle() const { return selectionStyle_; }
  void setSelectionStyle(TableViewCellSelectionStyle s) { selectionStyle_ = s; }

  // The table draws a hairline under its rows unless its separators are off.
  bool showsSeparator() const { return showsSeparator_; }
  void setShowsSeparator(bool s) { showsSeparator_ = s; }

  // Called before a table hands the cell out again.
  virtual void prepareForReuse() {}

  void layoutSubviews() override;
  void drawContent(cairo_t* cr) const override;
  // A table keeps cells only for the rows in view: a drag that began on a row goes on moving
  // the table after that row scrolled out and its cell left the table to wait for reuse.
  Responder* nextResponder() const override;

 private:
  friend class TableView;
  std::weak_ptr<View> table_;  // the table the cell last showed a row of
  std::string reuseIdentifier_;
  std::shared_ptr<View> contentView_;
  std::shared_ptr<Label> textLabel_;
  bool selected_ = false;
  bool highlighted_ = false;
  bool showsSeparator_ = false;
  TableViewCellSelectionStyle selectionStyle_ = TableViewCellSelectionStyle::Default;
};

}  // namespace ui
