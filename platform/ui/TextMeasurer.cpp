/*
 * Builds pango layouts on a per-thread context and measures text with them, and keeps a
 * process-wide current measurer that tests can replace. makeTextLayout is the one place where
 * font, text, wrap width and line cut are set, so measuring and TextField's drawing get the same
 * layout. current() creates a PangoTextMeasurer on demand under measurerMutex. install and
 * ScopedTextMeasurer swap in another measurer and drop the old one after the lock is released.
 * FixedTextMeasurer works sizes out from UTF-16 unit counts alone, without pango.
 */
#include "ui/TextMeasurer.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <mutex>

#include <foundation/Text.h>

#include "ui/Label.h"
#include "ui/TextLayout.h"

namespace ui {

namespace {

std::mutex measurerMutex;
std::shared_ptr<const TextMeasurer>& installedMeasurer() {
  static std::shared_ptr<const TextMeasurer> measurer;
  return measurer;
}

// Each thread creates its own context on first use and unrefs it when the thread ends. Metric
// hinting is off, so advances are not rounded to whole pixels and measured widths match drawn
// ones.
PangoContext* threadContext() {
  struct Holder {
    PangoContext* context = nullptr;
    ~Holder() {
      if (context) g_object_unref(context);
    }
  };
  thread_local Holder holder;
  if (!holder.context) {
    PangoFontMap* map = pango_cairo_font_map_get_default();
    holder.context = pango_font_map_create_context(map);
    pango_cairo_context_set_resolution(holder.context, 96);
    cairo_font_options_t* options = cairo_font_options_create();
    cairo_font_options_set_hint_metrics(options, CAIRO_HINT_METRICS_OFF);
    cairo_font_options_set_hint_style(options, CAIRO_HINT_STYLE_NONE);
    cairo_font_options_set_antialias(options, CAIRO_ANTIALIAS_GRAY);
    pango_cairo_context_set_font_options(holder.context, options);
    cairo_font_options_destroy(options);
  }
  return holder.context;
}

PangoFontDescription* describe(const Font& font) {
  PangoFontDescription* d = pango_font_description_new();
  // The system font maps to "Sans". Weights other than Bold and Medium fall back to normal, and
  // negative sizes clamp to 0.
  pango_font_description_set_family(d, font.isSystem() ? "Sans" : font.family().c_str());
  pango_font_description_set_weight(d, font.weight() == FontWeight::Bold     ? PANGO_WEIGHT_BOLD
                                      : font.weight() == FontWeight::Medium ? PANGO_WEIGHT_MEDIUM
                                                                            : PANGO_WEIGHT_NORMAL);
  pango_font_description_set_absolute_size(d, std::max(font.pointSize(), 0.0) * PANGO_SCALE);
  return d;
}

}  // namespace

LayoutPtr makeTextLayout(const std::string& text, const Font& font, double maxWidth, int maxLines) {
  LayoutPtr layout(pango_layout_new(threadContext()));
  PangoFontDescription* d = describe(font);
  pango_layout_set_font_description(layout.get(), d);
  // Freeing right away is fine because pango_layout_set_font_description keeps its own copy.
  pango_font_description_free(d);
  // Invalid UTF-8 from outside must not reach pango, which would refuse the whole text.
  if (g_utf8_validate(text.data(), static_cast<gssize>(text.size()), nullptr)) {
    pango_layout_set_text(layout.get(), text.data(), static_cast<int>(text.size()));
  } else {
    // The result is NUL-terminated, hence the length of -1 below.
    gchar* valid = g_utf8_make_valid(text.data(), static_cast<gssize>(text.size()));
    pango_layout_set_text(layout.get(), valid, -1);
    g_free(valid);
  }
  if (maxWidth > 0) {
    pango_layout_set_width(layout.get(), static_cast<int>(maxWidth * PANGO_SCALE));
    pango_layout_set_wrap(layout.get(), PANGO_WRAP_WORD_CHAR);
    if (maxLines > 0) {
      // A negative height counts lines: maxLines 2 gives -2. It is set only together with a width,
      // so maxLines does nothing when maxWidth <= 0.
      pango_layout_set_height(layout.get(), -maxLines);
      pango_layout_set_ellipsize(layout.get(), PANGO_ELLIPSIZE_END);
    }
  }
  return layout;
}

void setLayoutAlignment(PangoLayout* layout, TextAlignment alignment) {
  switch (alignment) {
    case TextAlignment::Left: pango_layout_set_alignment(layout, PANGO_ALIGN_LEFT); break;
    case TextAlignment::Center: pango_layout_set_alignment(layout, PANGO_ALIGN_CENTER); break;
    case TextAlignment::Right: pango_layout_set_alignment(layout, PANGO_ALIGN_RIGHT); break;
  }
}

std::shared_ptr<const TextMeasurer> TextMeasurer::current() {
  std::lock_guard lock(measurerMutex);
  auto& m = installedMeasurer();
  // Also runs after install(nullptr), which brings back the pango measurer. Callers hold a
  // shared_ptr, so a measurer replaced mid-use stays alive.
  if (!m) m = std::make_shared<PangoTextMeasurer>();
  return m;
}

void TextMeasurer::install(std::shared_ptr<const TextMeasurer> measurer) {
  {
    std::lock_guard lock(measurerMutex);
    installedMeasurer().swap(measurer);
  }
  measurer = nullptr;  // the old one goes outside the lock: its release may measure again
}

Size PangoTextMeasurer::measure(const std::string& text, const Font& font, double maxWidth, int maxLines) const {
  LayoutPtr layout = makeTextLayout(text, font, maxWidth, maxLines);
  // With no width there is no wrapping, so extra lines come only from explicit newlines. The first
  // line's width is already in pixels, and the height is lineHeight, so it matches a real single
  // line.
  if (maxWidth <= 0 && maxLines == 1) {
    // One line asked, no width to wrap in: only the first line counts.
    if (pango_layout_get_line_count(layout.get()) > 1) {
      PangoLayoutLine* line = pango_layout_get_line_readonly(layout.get(), 0);
      PangoRectangle ink, logical;
      pango_layout_line_get_pixel_extents(line, &ink, &logical);
      return {std::ceil(static_cast<double>(logical.width)), lineHeight(font)};
    }
  }
  PangoRectangle ink, logical;
  pango_layout_get_extents(layout.get(), &ink, &logical);
  // Extents are in pango units: 51200 / 1024 = 50. Rounding up keeps the text from being clipped.
  double w = std::ceil(static_cast<double>(logical.width) / PANGO_SCALE);
  double h = std::ceil(static_cast<double>(logical.height) / PANGO_SCALE);
  if (maxWidth > 0) w = std::min(w, std::ceil(maxWidth));
  return {w, h};
}

double PangoTextMeasurer::lineHeight(const Font& font) const {
  // The cache is per thread and needs no lock. It is keyed by the font's pango description.
  thread_local std::map<std::string, double> cache;
  std::string key = font.pangoDescription();
  auto it = cache.find(key);
  if (it != cache.end()) return it->second;
  // Latin and CJK on one line, so the line is as tall as either script needs.
  LayoutPtr layout = makeTextLayout("Ag中", font, 0, 1);
  PangoRectangle ink, logical;
  pango_layout_get_extents(layout.get(), &ink, &logical);
  double h = std::ceil(static_cast<double>(logical.height) / PANGO_SCALE);
  cache.emplace(key, h);
  return h;
}

Size FixedTextMeasurer::measure(const std::string& text, const Font& font, double maxWidth, int maxLines) const {
  // For example, advance 0.5 at 20 points gives a unit of 10, and maxWidth 35 gives perLine 3. The
  // floor of 1 keeps very narrow widths from looping without progress.
  const double unit = advance_ * font.pointSize();
  const std::u16string chars = foundation::toUtf16(text);
  std::size_t perLine = 0;  // 0: unbounded
  if (maxWidth > 0 && unit > 0) perLine = std::max<std::size_t>(1, static_cast<std::size_t>(std::floor(maxWidth / unit)));

  std::vector<std::size_t> lineLengths;
  std::size_t start = 0;
  // The <= bound makes empty text one empty line and a trailing "\n" add an empty last line.
  while (start <= chars.size()) {
    std::size_t end = chars.find(u'\n', start);
    if (end == std::u16string::npos) end = chars.size();
    std::u16string_view paragraph(chars.data() + start, end - start);
    if (perLine == 0 || paragraph.size() <= perLine) {
      lineLengths.push_back(paragraph.size());
    } else {
      std::size_t pos = 0;
      while (pos < paragraph.size()) {
        std::size_t remaining = paragraph.size() - pos;
        if (remaining <= perLine) {
          lineLengths.push_back(remaining);
          break;
        }
        // Worked example: for "ab cd" with perLine 3, the blank at index 2 is found, so "ab" is
        // taken, the blank is skipped, and "cd" fits. The lines are [2, 2], so the size is 20 by
        // 50.
        std::size_t cut = paragraph.rfind(u' ', pos + perLine);
        std::size_t take = (cut != std::u16string_view::npos && cut > pos) ? cut - pos : perLine;
        lineLengths.push_back(take);
        pos += take;
        while (pos < paragraph.size() && paragraph[pos] == u' ') ++pos;
      }
    }
    if (end == chars.size()) break;
    start = end + 1;
  }
  // Extra lines are dropped; unlike pango, no ellipsis width is added.
  if (maxLines > 0 && lineLengths.size() > static_cast<std::size_t>(maxLines)) lineLengths.resize(maxLines);
  std::size_t longest = 0;
  for (auto n : lineLengths) longest = std::max(longest, n);
  double w = std::ceil(longest * unit);
  if (maxWidth > 0) w = std::min(w, std::ceil(maxWidth));
  return {w, std::ceil(lineLengths.size() * lineHeight(font))};
}

double FixedTextMeasurer::lineHeight(const Font& font) const { return lineFactor_ * font.pointSize(); }

ScopedTextMeasurer::ScopedTextMeasurer(std::shared_ptr<const TextMeasurer> measurer) {
  std::lock_guard lock(measurerMutex);
  // The swap happens directly under the lock. The destructor restores through install, so the
  // replaced measurer is released outside the lock. A null previous measurer makes current()
  // create the pango one again.
  previous_ = installedMeasurer();
  installedMeasurer() = std::move(measurer);
}

ScopedTextMeasurer::~ScopedTextMeasurer() { TextMeasurer::install(std::move(previous_)); }

}  // namespace ui
