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

// A translation; the only transform the screens use.
struct Transform {
  double tx = 0;
  double ty = 0;

  static Transform identity() { return {}; }
  static Transform translation(double tx, double ty) { return {tx, ty}; }
  bool isIdentity() const { return tx == 0 && ty == 0; }
  Transform translatedBy(double dx, double dy) const { return {tx + dx, ty + dy}; }
  Point apply(Point p) const { return {p.x + tx, p.y + ty}; }
  friend bool operator==(const Transform&, const Transform&) = default;
};

}  // namespace ui
