/*
 * Does rectangle arithmetic in which a null rectangle (an infinite origin) means "no rectangle"
 * and passes through most operations unchanged. Negative widths and heights are read through min
 * and max edges. Points, sizes and rectangles are written in the brace text form, and rectangles
 * are read back by picking out the first four numbers.
 */
#include "ui/Geometry.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <vector>

#include <foundation/ValueText.h>

namespace ui {

namespace {
constexpr double kInf = std::numeric_limits<double>::infinity();
}  // namespace

Rect Rect::null() { return Rect(kInf, kInf, 0, 0); }

bool Rect::isNull() const { return std::isinf(origin.x) || std::isinf(origin.y); }

bool Rect::isEmpty() const { return isNull() || size.width == 0 || size.height == 0; }

// Min and max edges hold for negative sizes: Rect(10, 0, -4, 1) has minX 6 and maxX 10.
double Rect::minX() const { return std::min(origin.x, origin.x + size.width); }
double Rect::minY() const { return std::min(origin.y, origin.y + size.height); }
double Rect::maxX() const { return std::max(origin.x, origin.x + size.width); }
double Rect::maxY() const { return std::max(origin.y, origin.y + size.height); }
double Rect::midX() const { return origin.x + size.width / 2; }
double Rect::midY() const { return origin.y + size.height / 2; }

Rect Rect::standardized() const {
  if (isNull()) return *this;
  return Rect(minX(), minY(), std::abs(size.width), std::abs(size.height));
}

bool Rect::contains(Point p) const {
  // Empty rectangles, null and zero-width ones alike, contain no point.
  if (isEmpty()) return false;
  return p.x >= minX() && p.x < maxX() && p.y >= minY() && p.y < maxY();
}

Rect Rect::offsetBy(double dx, double dy) const {
  if (isNull()) return *this;
  return Rect(origin.x + dx, origin.y + dy, size.width, size.height);
}

Rect Rect::inset(const EdgeInsets& i) const {
  if (isNull()) return *this;
  Rect r = standardized();
  return Rect(r.origin.x + i.left, r.origin.y + i.top, r.size.width - i.left - i.right,
              r.size.height - i.top - i.bottom);
}

// dx trims left and right and dy top and bottom, so insetBy(2, 3) on a 10 x 10 rectangle gives 6 x
// 4.
Rect Rect::insetBy(double dx, double dy) const { return inset({dy, dx, dy, dx}); }

Rect Rect::intersection(const Rect& other) const {
  if (isNull() || other.isNull()) return null();
  double x0 = std::max(minX(), other.minX());
  double y0 = std::max(minY(), other.minY());
  double x1 = std::min(maxX(), other.maxX());
  double y1 = std::min(maxY(), other.maxY());
  // Rectangles that only touch give a zero-area result rather than null; intersects() counts that
  // as not meeting.
  if (x1 < x0 || y1 < y0) return null();
  return Rect(x0, y0, x1 - x0, y1 - y0);
}

Rect Rect::unionWith(const Rect& other) const {
  // A null side adds nothing, so the union of two null rectangles is null.
  if (isNull()) return other.standardized();
  if (other.isNull()) return standardized();
  double x0 = std::min(minX(), other.minX());
  double y0 = std::min(minY(), other.minY());
  double x1 = std::max(maxX(), other.maxX());
  double y1 = std::max(maxY(), other.maxY());
  return Rect(x0, y0, x1 - x0, y1 - y0);
}

bool Rect::intersects(const Rect& other) const {
  Rect r = intersection(other);
  return !r.isNull() && r.size.width > 0 && r.size.height > 0;
}

std::string stringFromPoint(Point p) {
  return "{" + foundation::numberText(p.x) + ", " + foundation::numberText(p.y) + "}";
}

std::string stringFromSize(Size s) {
  return "{" + foundation::numberText(s.width) + ", " + foundation::numberText(s.height) + "}";
}

std::string stringFromRect(const Rect& r) {
  return "{" + stringFromPoint(r.origin) + ", " + stringFromSize(r.size) + "}";
}

Rect rectFromString(std::string_view text) {
  // Numbers in order; everything between them (braces, commas, blanks) only separates.
  std::vector<double> numbers;
  std::string s(text);
  const char* p = s.c_str();
  while (*p && numbers.size() < 4) {
    char* end = nullptr;
    double v = std::strtod(p, &end);
    // strtod alone also skips leading blanks and reads words such as nan, so a number must start
    // right here with a digit, sign or dot.
    bool isNumberStart = (*p >= '0' && *p <= '9') || *p == '-' || *p == '+' || *p == '.';
    if (isNumberStart && end != p) {
      // A number that is not finite, such as the overflowing 1e999 or a signed inf, counts as 0.
      numbers.push_back(std::isfinite(v) ? v : 0);
      p = end;
    } else {
      // A blank, a brace or a lone sign or dot that strtod rejects is skipped one character at a
      // time.
      ++p;
    }
  }
  // Missing numbers are 0: "{{1, 2}}" gives Rect(1, 2, 0, 0).
  numbers.resize(4, 0);
  return Rect(numbers[0], numbers[1], numbers[2], numbers[3]);
}

}  // namespace ui
