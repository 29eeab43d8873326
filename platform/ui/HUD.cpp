/*
 * Shows one on-screen progress overlay at a time: a spinner, or a success, error or info mark,
 * with an optional text. The public HUD calls store their request in a mutex-guarded shared state
 * and hand the view work to the main thread. There, a lazily built window, box, spinner, mark and
 * label are laid out and shown. A mark schedules its own dismissal after a text-dependent delay. A
 * generation counter in the shared state lets a later show or dismiss cancel that pending
 * dismissal.
 */
#include "ui/HUD.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <mutex>

#include <foundation/DispatchQueue.h>
#include <foundation/Text.h>

#include "ui/ActivityIndicatorView.h"
#include "ui/Label.h"
#include "ui/Screen.h"
#include "ui/Window.h"

namespace ui {

namespace {

// Bounds in seconds for how long a mark stays up. displayDurationForString clamps into them until
// the setters change them, and reset restores them.
constexpr double kDefaultMinimumDismiss = 1.5;
constexpr double kDefaultMaximumDismiss = 5.0;
// Side in points of the square the success, error and info marks are drawn in; the spinner uses
// its own fitting size instead.
constexpr double kMarkSize = 28;
constexpr double kBoxMinimum = 100;
constexpr double kLabelMaxWidth = 200;

// The success, error and info marks, drawn as strokes in the text colour.
class HUDMarkView final : public View {
 public:
  HUDMarkView() {
    setOpaque(false);
    setUserInteractionEnabled(false);
  }
  std::string className() const override { return "HUDMarkView"; }
  HUDKind kind = HUDKind::None;
  Color color = Color::white();

  // Draws in the largest centred square of the bounds, with a stroke width of a twelfth of its
  // side (a 28-point mark gets about 2.3-point strokes). Coordinates are fractions of the side, so
  // the marks scale with the view. The None and Spinner kinds draw nothing.
  void drawContent(cairo_t* cr) const override {
    const Rect& b = bounds();
    const double s = std::min(b.width(), b.height());
    const double x = b.midX() - s / 2, y = b.midY() - s / 2;
    cairo_set_source_rgba(cr, color.red(), color.green(), color.blue(), color.alpha());
    cairo_set_line_width(cr, s / 12);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    switch (kind) {
      case HUDKind::Success:
        cairo_move_to(cr, x + s * 0.12, y + s * 0.52);
        cairo_line_to(cr, x + s * 0.4, y + s * 0.8);
        cairo_line_to(cr, x + s * 0.9, y + s * 0.2);
        cairo_stroke(cr);
        break;
      case HUDKind::Error:
        cairo_move_to(cr, x + s * 0.2, y + s * 0.2);
        cairo_line_to(cr, x + s * 0.8, y + s * 0.8);
        cairo_move_to(cr, x + s * 0.8, y + s * 0.2);
        cairo_line_to(cr, x + s * 0.2, y + s * 0.8);
        cairo_stroke(cr);
        break;
      case HUDKind::Info:
        cairo_arc(cr, x + s / 2, y + s / 2, s * 0.45, 0, 2 * M_PI);
        cairo_stroke(cr);
        cairo_move_to(cr, x + s / 2, y + s * 0.45);
        cairo_line_to(cr, x + s / 2, y + s * 0.75);
        cairo_stroke(cr);
        cairo_arc(cr, x + s / 2, y + s * 0.28, s / 20, 0, 2 * M_PI);
        cairo_fill(cr);
        break;
      default: break;
    }
  }
};

// A window the size of the main screen at creation, built with the overlay tag; layoutHUD resizes
// it to the screen bounds again on every show.
class HUDWindow final : public Window {
 public:
  HUDWindow() : Window(Screen::main()->bounds(), OverlayTag{}) {}
  std::string className() const override { return "HUDWindow"; }
};

// Settings and current status shared by every thread; every field is read or written only while
// holding mutex.
struct HUDState {
  std::mutex mutex;
  HUDStyle style = HUDStyle::Light;
  HUDMaskType mask = HUDMaskType::None;
  double minimumDismiss = kDefaultMinimumDismiss;
  double maximumDismiss = kDefaultMaximumDismiss;
  bool visible = false;
  HUDKind kind = HUDKind::None;
  std::string status;
  // Raised by every show and dismiss; a pending automatic dismissal only acts if the value it
  // captured is still current.
  std::uint64_t generation = 0;
};

// Allocated once and never destroyed, so the state stays usable for the rest of the program.
HUDState& state() {
  static HUDState* s = new HUDState();
  return *s;
}

// Generic locked getter and setter for one field of the shared state, addressed by pointer to
// member.
template <typename T>
T read(T HUDState::*field) {
  std::lock_guard lock(state().mutex);
  return state().*field;
}

template <typename T>
void write(T HUDState::*field, T value) {
  std::lock_guard lock(state().mutex);
  state().*field = std::move(value);
}

// The views live on the main thread only.
struct HUDViews {
  std::shared_ptr<HUDWindow> window;
  std::shared_ptr<View> box;
  std::shared_ptr<ActivityIndicatorView> spinner;
  std::shared_ptr<HUDMarkView> mark;
  std::shared_ptr<Label> label;
};

// Builds the view hierarchy on first use only, detected by the window still being null. The views
// must therefore be created and touched on the main thread, like every caller of this function.
HUDViews& views() {
  static HUDViews v;
  if (!v.window) {
    v.window = std::make_shared<HUDWindow>();
    v.window->setOpaque(false);
    v.box = std::make_shared<View>();
    v.box->setCornerRadius(14);
    v.box->setClipsToBounds(true);
    v.spinner = std::make_shared<ActivityIndicatorView>(ActivityIndicatorStyle::WhiteLarge);
    v.mark = std::make_shared<HUDMarkView>();
    v.label = std::make_shared<Label>();
    v.label->setFont(Font::systemFont(15));
    v.label->setNumberOfLines(0);
    v.label->setTextAlignment(TextAlignment::Center);
    v.window->addSubview(v.box);
    v.box->addSubview(v.spinner);
    v.box->addSubview(v.mark);
    v.box->addSubview(v.label);
  }
  return v;
}

// Applies colours, text and visibility for one show, then sizes and centres the box on the screen.
// The style decides the foreground colour used by label, spinner and mark alike. Any mask other
// than None makes the window take touches; only Black also dims the screen.
void layoutHUD(HUDKind kind, const std::string& status, HUDStyle style, HUDMaskType mask) {
  HUDViews& v = views();
  const bool dark = style == HUDStyle::Dark;
  const Color fore = dark ? Color::white() : Color::black();
  v.window->setFrame(Screen::main()->bounds());
  v.window->setUserInteractionEnabled(mask != HUDMaskType::None);
  v.window->setBackgroundColor(mask == HUDMaskType::Black ? Color::black(0.5) : Color::clear());
  v.box->setBackgroundColor(dark ? Color::black(0.8) : Color::white(0.95));
  v.label->setTextColor(fore);
  v.label->setText(status);
  v.spinner->setColor(fore);
  v.mark->color = fore;
  v.mark->kind = kind;

  if (kind == HUDKind::Spinner) v.spinner->startAnimating();
  else v.spinner->stopAnimating();
  v.mark->setHidden(kind == HUDKind::Spinner);

  const Size icon = kind == HUDKind::Spinner ? v.spinner->sizeThatFits({}) : Size{kMarkSize, kMarkSize};
  const Size text = status.empty() ? Size{} : v.label->sizeThatFits({kLabelMaxWidth, 0});
  const double gap = status.empty() ? 0 : 10;
  // The box grows around the icon and text with 16 points of padding per side and 18 above and
  // below, never below 100 by 100. For example, a mark with a 180 by 40 text gives width max(100,
  // 212) = 212 and height max(100, 28 + 10 + 40 + 36) = 114.
  const double width = std::max(kBoxMinimum, std::max(icon.width, text.width) + 32);
  const double height = std::max(kBoxMinimum, icon.height + gap + text.height + 36);
  const Rect wb = v.window->bounds();
  v.box->setFrame(Rect(std::round(wb.midX() - width / 2), std::round(wb.midY() - height / 2), width, height));
  // Vertical offset that centres the icon, gap and text as one block inside the box; in the
  // example above, (114 - 78) / 2 = 18.
  const double top = (height - (icon.height + gap + text.height)) / 2;
  const Rect iconFrame((width - icon.width) / 2, top, icon.width, icon.height);
  v.spinner->setFrame(iconFrame);
  v.mark->setFrame(iconFrame);
  v.label->setFrame(Rect((width - text.width) / 2, top + icon.height + gap, text.width, text.height));
}

// Runs all work on the main thread with copies of kind and status, so the caller's string may go
// away at once.
void present(HUDKind kind, const std::string& status) {
  foundation::DispatchQueue::runOnMain([kind, status] {
    HUDState& s = state();
    HUDStyle style;
    HUDMaskType mask;
    std::uint64_t generation;
    {
      std::lock_guard lock(s.mutex);
      s.visible = true;
      s.kind = kind;
      s.status = status;
      // Style and mask are copied under the lock and the lock is released before layout, so the
      // view work does not hold the mutex.
      generation = ++s.generation;
      style = s.style;
      mask = s.mask;
    }
    layoutHUD(kind, status, style, mask);
    views().window->setHidden(false);
    // A spinner stays until dismissed or replaced; only marks schedule their own dismissal.
    if (kind == HUDKind::Spinner) return;
    // A mark goes by itself, unless another HUD has replaced it meanwhile.
    foundation::DispatchQueue::main()->after(HUD::displayDurationForString(status), [generation] {
      bool current;
      {
        std::lock_guard lock(state().mutex);
        current = state().generation == generation;
      }
      if (current) HUD::dismiss();
    });
  });
}

}  // namespace

void HUD::setDefaultStyle(HUDStyle style) { write(&HUDState::style, style); }
void HUD::setDefaultMaskType(HUDMaskType mask) { write(&HUDState::mask, mask); }
// Negative intervals are stored as zero.
void HUD::setMinimumDismissTimeInterval(double seconds) { write(&HUDState::minimumDismiss, std::max(0.0, seconds)); }
void HUD::setMaximumDismissTimeInterval(double seconds) { write(&HUDState::maximumDismiss, std::max(0.0, seconds)); }

void HUD::show() { present(HUDKind::Spinner, ""); }
void HUD::showWithStatus(const std::string& status) { present(HUDKind::Spinner, status); }
void HUD::showSuccessWithStatus(const std::string& status) { present(HUDKind::Success, status); }
void HUD::showErrorWithStatus(const std::string& status) { present(HUDKind::Error, status); }
void HUD::showInfoWithStatus(const std::string& status) { present(HUDKind::Info, status); }

// Clears the status and hides the window on the main thread; the views themselves are kept for the
// next show.
void HUD::dismiss() {
  foundation::DispatchQueue::runOnMain([] {
    {
      std::lock_guard lock(state().mutex);
      // Invalidates any pending automatic dismissal of an earlier mark.
      ++state().generation;
      state().visible = false;
      state().kind = HUDKind::None;
      state().status.clear();
    }
    views().spinner->stopAnimating();
    views().window->setHidden(true);
  });
}

bool HUD::isVisible() { return read(&HUDState::visible); }
HUDKind HUD::kind() { return read(&HUDState::kind); }
std::string HUD::status() { return read(&HUDState::status); }
HUDStyle HUD::style() { return read(&HUDState::style); }
HUDMaskType HUD::maskType() { return read(&HUDState::mask); }

// Half a second plus 0.06 seconds per UTF-16 unit of the text. With the defaults, a 20-unit text
// gives 0.5 + 1.2 = 1.7 seconds, an empty one 0.5 raised to 1.5, and a 100-unit one 6.5 cut to 5.
double HUD::displayDurationForString(const std::string& status) {
  std::lock_guard lock(state().mutex);
  const double wanted = 0.5 + 0.06 * static_cast<double>(foundation::utf16Length(status));
  // The upper bound is raised to the minimum when the maximum is set lower, which keeps
  // std::clamp's lower bound not above its upper one; the minimum then wins.
  return std::clamp(wanted, state().minimumDismiss, std::max(state().minimumDismiss, state().maximumDismiss));
}

// The dismissal goes through the main thread while the settings are restored here under the lock,
// so off the main thread the hiding may happen after this returns.
void HUD::reset() {
  dismiss();
  std::lock_guard lock(state().mutex);
  state().style = HUDStyle::Light;
  state().mask = HUDMaskType::None;
  state().minimumDismiss = kDefaultMinimumDismiss;
  state().maximumDismiss = kDefaultMaximumDismiss;
}

}  // namespace ui
