/*
 * Reads and writes a view's border colour as a colour object.
 */
#include "channel-sdk/ui-kit/QZColor.h"

void QZColor::setBorderUIColor(ui::View& view, const ui::Color& color) { view.setBorderColor(color); }

ui::Color QZColor::borderUIColor(const ui::View& view) { return view.borderColor(); }
