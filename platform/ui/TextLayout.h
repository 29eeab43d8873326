#pragma once
// Pango layouts shared by the measurer and the renderer, so text is measured exactly as it is
// drawn: one context per thread, sizes in view points, no hinting of metrics.
#include <pango/pangocairo.h>

#include <memory>
#include <string>

#include "ui/Font.h"

namespace ui {

enum class TextAlignment;

struct LayoutDeleter {
  void operator()(PangoLayout* l) const { g_object_unref(l); }
};
using LayoutPtr = std::unique_ptr<PangoLayout, LayoutDeleter>;

// A layout of the text in the font, wrapping within maxWidth (<= 0: no wrapping) and cut to
// maxLines lines with an ellipsis (0: any number).
LayoutPtr makeTextLayout(const std::string& text, const Font& font, double maxWidth, int maxLines);
void setLayoutAlignment(PangoLayout* layout, TextAlignment alignment);

}  // namespace ui
