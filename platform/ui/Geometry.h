#pragma once
// Points, sizes, rectangles, insets and translations in points (not pixels).
#include <optional>
#include <string>
#include <string_view>

namespace ui {

struct Point {
  double x = 0;
  double y = 0;
  friend bool operator==(const Point&, const Point&) = default;
};

struct Size {
  double width = 0;
  double height = 0;
  friend bool operator==(const Size&, const Size&) = default;
};

struct EdgeInsets {
  double top = 0;
  double left = 0;
  double bottom = 0;
  double right = 0;
  friend bool operator==(const EdgeInsets&, const EdgeInsets&) = default;
};

struct Rect {
  Point origin;
  Size size;

  Rect() = default;
  Rect(double x, double y, double w, double h) : origin{x, y}, size{w, h} {}
  Rect(Point o, Size s) : origin(o), size(s) {}

  // The null rectangle: "no rectangle at all", distinct from an empty one at the origin.
  static Rect null();
  bool isNull() const;
  // Null, or without area (a width or height of 0).
  bool isEmpty() const;

  double x() const { return origin.x; }
  double y() const { return origin.y; }
  double width() const { return size.width; }
  double height() const { return size.height; }
  double minX() const;
  double minY() const;
  double maxX() const;
  double maxY() const;
  double midX() const;
  double midY() const;
  Point center() const { return {midX(), midY()}; }

  // Width and height made non-negative by moving the origin.
  Rect standardized() const;
  bool contains(Point p) const;  // half-open: max edges are outside
  Rect offsetBy(double dx, double dy) const;
  // Shrinks by the insets (negative insets grow).
  Rect inset(const EdgeInsets& insets) const;
  Rect insetBy(double dx, double dy) const;
  Rect intersection(const Rect& other) const;  // null when they do not meet
  Rect unionWith(const Rect& other) const;
  bool intersects(const Rect& other) const;

  friend bool operator==(const Rect&, const Rect&) = default;
};

// The platform's text form "{{x, y}, {w, h}}" and its parser. The parser reads the numbers
// in order, ignoring braces, commas and blanks, as the phone does: missing numbers are 0 and
// a text that holds no number gives the zero rectangle.
std::string stringFromRect(const Rect& r);
Rect rectFromString(std::string_view text);
std::string stringFromPoint(Point p);   // "{x, y}"
std::string stringFromSize(Size s);     // "{w, h}"

// A scale about the view's anchor point followed by a translation: what the screens do to a
// view (slide it, grow it from nothing). Points are taken relative to the anchor point.
struct Transform {
  double sx = 1;
  double sy = 1;
  double tx = 0;
  double ty = 0;

  static Transform identity() { return {}; }
  static Transform translation(double tx, double ty) { return {1, 1, tx, ty}; }
  static Transform scale(double sx, double sy) { return {sx, sy, 0, 0}; }
  bool isIdentity() const { return sx == 1 && sy == 1 && tx == 0 && ty == 0; }
  // A scale of 0 on either axis flattens the view: it has no area, draws nothing, takes no touch.
  bool isInvertible() const { return sx != 0 && sy != 0; }
  Transform translatedBy(double dx, double dy) const { return {sx, sy, tx + dx, ty + dy}; }
  Transform scaledBy(double fx, double fy) const { return {sx * fx, sy * fy, tx, ty}; }
  Point apply(Point p) const { return {p.x * sx + tx, p.y * sy + ty}; }
  // The point that apply() maps to p; only for an invertible transform.
  Point invert(Point p) const { return {(p.x - tx) / sx, (p.y - ty) / sy}; }
  friend bool operator==(const Transform&, const Transform&) = default;
};

}  // namespace ui
