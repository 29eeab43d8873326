#pragma once
// How much room a text takes. The app measures with pango (the renderer draws with the same
// layouts, so measured and drawn text agree); tests that assert exact frames install a
// fixed-metric measurer.
#include <memory>
#include <string>

#include "ui/Font.h"
#include "ui/Geometry.h"

namespace ui {

class TextMeasurer {
 public:
  virtual ~TextMeasurer() = default;
  // The size of the text laid out in at most maxWidth (<= 0: unbounded) and at most
  // maxLines lines (0: any number), wrapping at words and, inside long words, at characters.
  // Sizes are rounded up to whole points.
  virtual Size measure(const std::string& text, const Font& font, double maxWidth, int maxLines) const = 0;
  virtual double lineHeight(const Font& font) const = 0;

  static std::shared_ptr<const TextMeasurer> current();
  // nullptr restores the pango measurer.
  static void install(std::shared_ptr<const TextMeasurer> measurer);
};

class PangoTextMeasurer final : public TextMeasurer {
 public:
  Size measure(const std::string& text, const Font& font, double maxWidth, int maxLines) const override;
  double lineHeight(const Font& font) const override;
};

// Every UTF-16 unit is advance x font size wide, every line lineFactor x font size high;
// lines wrap at the last blank that fits, else at a character.
class FixedTextMeasurer final : public TextMeasurer {
 public:
  explicit FixedTextMeasurer(double advance = 0.5, double lineFactor = 1.25)
      : advance_(advance), lineFactor_(lineFactor) {}
  Size measure(const std::string& text, const Font& font, double maxWidth, int maxLines) const override;
  double lineHeight(const Font& font) const override;

 private:
  double advance_;
  double lineFactor_;
};

// Installs a measurer for a scope and restores the previous one.
class ScopedTextMeasurer {
 public:
  explicit ScopedTextMeasurer(std::shared_ptr<const TextMeasurer> measurer);
  ~ScopedTextMeasurer();

 private:
  std::shared_ptr<const TextMeasurer> previous_;
};

}  // namespace ui
