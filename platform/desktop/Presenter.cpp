/*
 * Shows the application in one GTK window: a GtkOverlay holding drawing areas ("layers")
 * interleaved with the native web widgets. Each update takes a fresh planLayers() and shows enough
 * layers, hiding the rest. It places web widgets through get-child-position, restacks only when
 * the order changed, reshapes input regions, and queues redraws. Each layer's draw handler renders
 * only the views its plan lists. Updates are scheduled after main-loop work and pointer input, and
 * run every frame through a tick callback while anything animates. Only one presenter may exist at
 * a time.
 */
#include "desktop/Presenter.h"

#include <gtk/gtk.h>

#include <cmath>
#include <stdexcept>
#include <utility>

#include "desktop/MainLoop.h"
#include "desktop/TextInput.h"
#include "foundation/Clock.h"
#include "foundation/Log.h"
#include "foundation/Pasteboard.h"
#include "ui/Renderer.h"
#include "ui/Screen.h"
#include "web/EngineView.h"

namespace desktop {
namespace {

Presenter* current = nullptr;

// Rounds outward so the pixel box covers the whole rect. For (10.4, 5.6) sized 20.2 × 3: x = 10, y
// = 5, width = ceil(30.6) − 10 = 21, height = ceil(8.6) − 5 = 4.
GdkRectangle pixels(const ui::Rect& r) {
  int x = static_cast<int>(std::floor(r.minX()));
  int y = static_cast<int>(std::floor(r.minY()));
  return {x, y, static_cast<int>(std::ceil(r.maxX())) - x, static_cast<int>(std::ceil(r.maxY())) - y};
}

gboolean onButton(GtkWidget* layer, GdkEventButton* event, gpointer self) {
  // Only the primary button becomes touches. Other buttons return FALSE and propagate.
  if (event->button != 1) return FALSE;
  if (event->type == GDK_BUTTON_PRESS) {
    gtk_widget_grab_focus(layer);  // keys go to the screens, not to a page that had them
    return static_cast<Presenter*>(self)->pointer(static_cast<int>(ui::Touch::Phase::Began), event->x, event->y);
  }
  if (event->type == GDK_BUTTON_RELEASE)
    return static_cast<Presenter*>(self)->pointer(static_cast<int>(ui::Touch::Phase::Ended), event->x, event->y);
  // Double and triple presses arrive as separate event types after the plain presses, so ignoring
  // them adds no second touch.
  return FALSE;  // double and triple presses come as presses too
}

gboolean onMotion(GtkWidget*, GdkEventMotion* event, gpointer self) {
  // Motion counts only while button 1 is held, which makes it a drag.
  if (!(event->state & GDK_BUTTON1_MASK)) return FALSE;
  return static_cast<Presenter*>(self)->pointer(static_cast<int>(ui::Touch::Phase::Moved), event->x, event->y);
}

}  // namespace

Presenter::Presenter() {
  if (current) throw std::logic_error("one presenter at a time");
  // Both checks throw before current is set, so a failed construction leaves no presenter
  // registered.
  if (!gtk_init_check(nullptr, nullptr)) throw std::runtime_error("no display for the window");
  current = this;
  MainLoop::attach();
  // Each batch of main-loop work requests an update. scheduleUpdate coalesces these requests.
  MainLoop::setAfterWork([this] { scheduleUpdate(); });
  // What the player copies in the program can be pasted in other programs.
  foundation::Pasteboard::general()->setSink([](const std::string& text) {
    gtk_clipboard_set_text(gtk_clipboard_get(GDK_SELECTION_CLIPBOARD), text.c_str(), static_cast<gint>(text.size()));
  });

  const ui::Rect screen = ui::Screen::main()->bounds();
  window_ = gtk_window_new(GTK_WINDOW_TOPLEVEL);
  // Sinks the floating reference so the presenter owns the window. The destructor's destroy and
  // unref release it.
  g_object_ref_sink(window_);
  gtk_window_set_title(GTK_WINDOW(window_), "Orvanta");
  gtk_window_set_resizable(GTK_WINDOW(window_), FALSE);
  gtk_widget_set_size_request(window_, static_cast<int>(screen.width()), static_cast<int>(screen.height()));
  // Closing terminates the application and quits the loop. Returning TRUE stops GTK's default
  // destruction, which is left to the destructor.
  g_signal_connect(window_, "delete-event", G_CALLBACK(+[](GtkWidget*, GdkEvent*, gpointer) -> gboolean {
                     ui::Application::shared().terminate();
                     MainLoop::quit();
                     return TRUE;
                   }),
                   nullptr);
  g_signal_connect(window_, "window-state-event",
                   G_CALLBACK(+[](GtkWidget*, GdkEventWindowState* event, gpointer) -> gboolean {
                     // Only minimize and restore matter here. Minimizing resigns, then enters the
                     // background; restoring runs the reverse order.
                     if (!(event->changed_mask & GDK_WINDOW_STATE_ICONIFIED)) return FALSE;
                     auto& app = ui::Application::shared();
                     if (event->new_window_state & GDK_WINDOW_STATE_ICONIFIED) {
                       app.resignActive();
                       app.enterBackground();
                     } else {
                       app.enterForeground();
                       app.becomeActive();
                     }
                     return FALSE;
                   }),
                   nullptr);

  overlay_ = gtk_overlay_new();
  gtk_container_add(GTK_CONTAINER(window_), overlay_);
  // The overlay asks here for each child's rectangle: web widgets get their planned frame, and
  // layers get the whole overlay.
  g_signal_connect(overlay_, "get-child-position",
                   G_CALLBACK(+[](GtkOverlay*, GtkWidget* child, GdkRectangle* allocation, gpointer self) -> gboolean {
                     return static_cast<Presenter*>(self)->childPosition(child, allocation);
                   }),
                   this);
  // Layer 0 is created now as the overlay's main child, so the window has a base to draw on before
  // any plan exists.
  drawingLayer(0);
  textInput_ = std::make_unique<TextInput>(window_);
  gtk_widget_show_all(window_);
  gtk_window_present(GTK_WINDOW(window_));
  update();
}

Presenter::~Presenter() {
  foundation::Pasteboard::general()->setSink(nullptr);
  MainLoop::setAfterWork(nullptr);
  if (updateSource_) g_source_remove(updateSource_);
  if (frameTicks_) gtk_widget_remove_tick_callback(window_, frameTicks_);
  textInput_.reset();
  // Undoes what placeWebViews did for each widget: the signal handlers, its place in the overlay
  // and the extra reference.
  for (auto& [widget, placement] : webWidgets_) {
    g_signal_handlers_disconnect_by_data(widget, this);
    if (GtkWidget* parent = gtk_widget_get_parent(widget)) gtk_container_remove(GTK_CONTAINER(parent), widget);
    g_object_unref(widget);
  }
  webWidgets_.clear();
  gtk_widget_destroy(window_);
  g_object_unref(window_);
  current = nullptr;
}

int Presenter::run(std::shared_ptr<ui::ApplicationDelegate> delegate) {
  // The presenter lives on this stack frame and is torn down only after MainLoop::run returns.
  Presenter presenter;
  auto& app = ui::Application::shared();
  app.setDelegate(std::move(delegate));
  app.launch();
  // Replans after launch, which may have created the first windows.
  presenter.update();
  MainLoop::run();
  return 0;
}

GtkWidget* Presenter::drawingLayer(std::size_t index) {
  // Layers are created on demand up to index and never removed. bringInLine hides those the
  // current plan doesn't use.
  while (layers_.size() <= index) {
    GtkWidget* layer = gtk_drawing_area_new();
    gtk_widget_set_can_focus(layer, TRUE);
    gtk_widget_add_events(layer, GDK_BUTTON_PRESS_MASK | GDK_BUTTON_RELEASE_MASK | GDK_BUTTON1_MOTION_MASK);
    g_signal_connect(layer, "draw", G_CALLBACK(+[](GtkWidget* w, cairo_t* cr, gpointer self) -> gboolean {
                       static_cast<Presenter*>(self)->draw(w, cr);
                       return FALSE;
                     }),
                     this);
    g_signal_connect(layer, "button-press-event", G_CALLBACK(onButton), this);
    g_signal_connect(layer, "button-release-event", G_CALLBACK(onButton), this);
    g_signal_connect(layer, "motion-notify-event", G_CALLBACK(onMotion), this);
    g_signal_connect(layer, "realize", G_CALLBACK(+[](GtkWidget* w, gpointer self) {
                       static_cast<Presenter*>(self)->layerRealized(w);
                     }),
                     this);
    // The index map lets the shared draw and realize handlers know which layer they serve.
    layerIndex_[layer] = layers_.size();
    // The first layer is the overlay's main child. Later ones are overlays stacked above it.
    if (layers_.empty()) gtk_container_add(GTK_CONTAINER(overlay_), layer);
    else gtk_overlay_add_overlay(GTK_OVERLAY(overlay_), layer);
    gtk_widget_show(layer);
    layers_.push_back(layer);
  }
  return layers_[index];
}

void Presenter::scheduleUpdate() {
  // Requests made before the idle callback runs collapse into one update.
  if (updateSource_) return;
  // Before GTK lays out and paints the next frame.
  updateSource_ = g_idle_add_full(
      G_PRIORITY_HIGH_IDLE,
      [](gpointer self) -> gboolean {
        auto* presenter = static_cast<Presenter*>(self);
        // Cleared before updating, so work done during the update can schedule the next one.
        presenter->updateSource_ = 0;
        presenter->update();
        return G_SOURCE_REMOVE;
      },
      this, nullptr);
}

void Presenter::update() { bringInLine(false); }

void Presenter::bringInLine(bool onlyTimePassed) {
  // Keeps the previous plan to decide what can be skipped: restacking, input reshaping and
  // redraws.
  LayerPlan previous = std::exchange(plan_, planLayers());
  for (std::size_t i = 0; i < plan_.layers.size(); ++i) gtk_widget_show(drawingLayer(i));
  for (std::size_t i = plan_.layers.size(); i < layers_.size(); ++i) gtk_widget_hide(layers_[i]);
  placeWebViews(plan_);
  // Placement runs first, so newly seen web widgets are already children of the overlay when they
  // are reordered.
  stackWebViews(previous);
  for (std::size_t i = 0; i < plan_.layers.size(); ++i) {
    // Input shapes cost the X server a round of work: only when the touch areas moved.
    const bool sameAreas = i < previous.layers.size() && previous.layers[i].touchAreas == plan_.layers[i].touchAreas;
    // Layer 0's input shape is never restricted, so it takes every touch that no upper layer
    // claims.
    if (i > 0 && !sameAreas) shapeInput(layers_[i], plan_.layers[i]);
    // On a frame where only time passed, a layer in which nothing moved, or came to rest at
    // this frame, shows what it showed.
    const bool still = onlyTimePassed && i < previous.layers.size() && !previous.layers[i].moving &&
                       !plan_.layers[i].moving && previous.layers[i].views == plan_.layers[i].views;
    // For example, on a tick where layer 2 holds the same views and neither plan marks it moving,
    // it isn't redrawn. A layer that was moving last frame is redrawn once more so it shows its
    // final state.
    if (!still) gtk_widget_queue_draw(layers_[i]);
  }
  followAnimations();
}

void Presenter::stackWebViews(const LayerPlan& previous) {
  auto widgets = [](const LayerPlan& plan) {
    std::vector<GtkWidget*> out;
    for (const WebPlacement& placement : plan.webViews) out.push_back(placement.widget);
    return out;
  };
  // Restacking makes the overlay place all its children again: not on every frame of an
  // animation that keeps the order.
  if (widgets(previous) == widgets(plan_) && previous.layers.size() == plan_.layers.size()) return;
  // Stacking, bottom up: web view 1, layer 1, web view 2, layer 2, ... (layer 0 is the base).
  int position = 0;
  // With two web views the order, bottom up after the base, is web0 (0), layer 1 (1), web1 (2),
  // layer 2 (3). layers_[i + 1] exists because the plan has one more layer than web views, and
  // bringInLine has created them all.
  for (std::size_t i = 0; i < plan_.webViews.size(); ++i) {
    gtk_overlay_reorder_overlay(GTK_OVERLAY(overlay_), plan_.webViews[i].widget, position++);
    gtk_overlay_reorder_overlay(GTK_OVERLAY(overlay_), layers_[i + 1], position++);
  }
}

void Presenter::followAnimations() {
  // At most one tick callback runs at a time, and only while the plan is animating.
  if (!plan_.animating || frameTicks_) return;
  frameTicks_ = gtk_widget_add_tick_callback(
      window_,
      [](GtkWidget*, GdkFrameClock*, gpointer self) -> gboolean {
        auto* presenter = static_cast<Presenter*>(self);
        presenter->bringInLine(true);
        // The callback keeps ticking while the new plan still animates. Otherwise it clears
        // frameTicks_ so a later animation can add a new one.
        if (presenter->plan_.animating) return G_SOURCE_CONTINUE;
        // The last frame drew every view at its model's values: nothing changes until work or
        // input comes.
        presenter->frameTicks_ = 0;
        return G_SOURCE_REMOVE;
      },
      this, nullptr);
}

// When no animation has an end, movingUntil stays 0, so this is false whenever the clock reads
// above 0.
bool Presenter::moving() const { return foundation::Clock::current()->now() < plan_.movingUntil; }

void Presenter::placeWebViews(const LayerPlan& plan) {
  // Widgets missing from the plan are hidden but kept, with their reference, so a later plan can
  // show them again.
  std::map<GtkWidget*, const WebPlacement*> shown;
  for (const WebPlacement& placement : plan.webViews) shown[placement.widget] = &placement;
  for (auto& [widget, placement] : webWidgets_) {
    if (!shown.count(widget)) gtk_widget_hide(widget);
  }
  for (const WebPlacement& placement : plan.webViews) {
    placement.view->updateNativeBackdrop();
    auto it = webWidgets_.find(placement.widget);
    if (it == webWidgets_.end()) {
      // The extra reference keeps the widget alive while the presenter holds it. webWidgetGone or
      // the destructor drops it.
      g_object_ref(placement.widget);
      gtk_overlay_add_overlay(GTK_OVERLAY(overlay_), placement.widget);
      // If the widget is destroyed elsewhere, it is forgotten here so no stale pointer stays in
      // webWidgets_.
      g_signal_connect(placement.widget, "destroy", G_CALLBACK(+[](GtkWidget* w, gpointer self) {
                         static_cast<Presenter*>(self)->webWidgetGone(w);
                       }),
                       this);
      it = webWidgets_.emplace(placement.widget, placement).first;
      // Queuing a resize makes the overlay call get-child-position again, which reads the stored
      // frame.
      gtk_widget_queue_resize(placement.widget);
    } else if (!(it->second.frame == placement.frame)) {
      it->second = placement;
      gtk_widget_queue_resize(placement.widget);
    }
    // Stored on every pass because alpha and the view can change while the frame stays the same.
    it->second = placement;
    gtk_widget_set_opacity(placement.widget, placement.alpha);
    gtk_widget_show(placement.widget);
  }
}

void Presenter::shapeInput(GtkWidget* layer, const DrawingLayer& plan) {
  // An unrealized layer has no GdkWindow yet. layerRealized applies the shape once it has one.
  if (!gtk_widget_get_realized(layer)) return;
  cairo_region_t* region = cairo_region_create();
  for (const ui::Rect& area : plan.touchAreas) {
    GdkRectangle r = pixels(area);
    cairo_region_union_rectangle(region, &r);
  }
  // The overlay gives each layer a window of its own around the layer's window: both must
  // let touches outside the layer's views fall through to what lies below.
  gdk_window_input_shape_combine_region(gtk_widget_get_window(layer), region, 0, 0);
  GdkWindow* holder = gtk_widget_get_parent_window(layer);
  // The holder window is shaped only when it belongs to this layer alone. Shaping the overlay's or
  // the toplevel's window would cut input for every layer.
  if (holder && holder != gtk_widget_get_window(overlay_) && holder != gtk_widget_get_window(window_))
    gdk_window_input_shape_combine_region(holder, region, 0, 0);
  cairo_region_destroy(region);
}

void Presenter::layerRealized(GtkWidget* layer) {
  std::size_t index = layerIndex_[layer];
  // Layer 0 is skipped here for the same reason as in bringInLine.
  if (index > 0 && index < plan_.layers.size()) shapeInput(layer, plan_.layers[index]);
}

void Presenter::draw(GtkWidget* layer, void* cairo) {
  auto* cr = static_cast<cairo_t*>(cairo);
  std::size_t index = layerIndex_[layer];
  // Layers beyond the current plan are hidden and draw nothing.
  if (index >= plan_.layers.size()) return;
  // Only the base layer is painted black. Upper layers stay transparent where none of their views
  // draw, so the web pages and layers below show through.
  if (index == 0) {
    cairo_set_source_rgb(cr, 0, 0, 0);
    cairo_paint(cr);
  }
  const auto& views = plan_.layers[index].views;
  // The renderer walks the whole screen but paints only the views assigned to this layer.
  ui::Renderer().drawScreen(cr, [&views](const ui::View& view) { return views.count(&view) > 0; });
}

bool Presenter::childPosition(GtkWidget* child, void* raw) {
  auto* allocation = static_cast<GdkRectangle*>(raw);
  auto it = webWidgets_.find(child);
  if (it != webWidgets_.end()) {
    *allocation = pixels(it->second.frame);
    // Sizes are clamped to at least one pixel: a zero-width frame still gets width 1.
    allocation->width = std::max(allocation->width, 1);
    allocation->height = std::max(allocation->height, 1);
    return TRUE;
  }
  // Every other child is a drawing layer and covers the whole overlay.
  allocation->x = 0;
  allocation->y = 0;
  allocation->width = gtk_widget_get_allocated_width(overlay_);
  allocation->height = gtk_widget_get_allocated_height(overlay_);
  return TRUE;
}

void Presenter::webWidgetGone(GtkWidget* widget) {
  auto it = webWidgets_.find(widget);
  if (it == webWidgets_.end()) return;
  webWidgets_.erase(it);
  // Called from the widget's own "destroy" signal. It disconnects the presenter's handlers and
  // drops the reference from placeWebViews.
  g_signal_handlers_disconnect_by_data(widget, this);
  g_object_unref(widget);
}

bool Presenter::pointer(int phase, double x, double y) {
  // Returning true marks the GDK event handled, so it propagates no further.
  ui::Application::shared().sendTouch(static_cast<ui::Touch::Phase>(phase), {x, y});
  scheduleUpdate();
  return true;
}

bool Presenter::screenshot(const std::filesystem::path& png) {
  // Replans first, so the image shows the present state of every view.
  update();
  const int width = gtk_widget_get_allocated_width(overlay_);
  const int height = gtk_widget_get_allocated_height(overlay_);
  // An unallocated overlay still gets a 1 × 1 surface, because cairo surface size can't be zero
  // here.
  cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, std::max(width, 1), std::max(height, 1));
  cairo_t* cr = cairo_create(surface);
  gtk_widget_draw(overlay_, cr);
  cairo_destroy(cr);
  bool ok = cairo_surface_write_to_png(surface, png.c_str()) == CAIRO_STATUS_SUCCESS;
  cairo_surface_destroy(surface);
  // A failed write is logged and reported as false; the surface is freed either way.
  if (!ok) foundation::log("desktop: the screenshot could not be written to {}", png.string());
  return ok;
}

}  // namespace desktop
