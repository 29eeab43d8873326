#pragma once
// Shows the screen of platform/ui in one GTK window the size of ui::Screen: the application's
// windows drawn with ui::Renderer in layers, WebKitGTK views embedded between the layers at
// their views' frames, pointer input to the topmost thing under the pointer, keyboard and
// input-method text to the text field being edited.
#include <filesystem>
#include <map>
#include <memory>
#include <vector>

#include "desktop/PaintLayers.h"
#include "ui/Application.h"

typedef struct _GtkWidget GtkWidget;

namespace desktop {

class TextInput;

class Presenter {
 public:
  // Starts GTK (throws std::runtime_error without a display), attaches the main run loop and
  // opens the window. One presenter at a time.
  Presenter();
  ~Presenter();
  Presenter(const Presenter&) = delete;
  Presenter& operator=(const Presenter&) = delete;

  // The whole program: a presenter, the application launched with delegate, and the main loop
  // until the application terminates or the window is closed. Answers the exit status.
  static int run(std::shared_ptr<ui::ApplicationDelegate> delegate);

  // Brings the window in line with the screen now (it also does so after every batch of
  // main-loop work and every input event, and on every frame of the window's frame clock while
  // an animation is drawn; with none drawn it waits for work or input).
  void update();
  // Whether an animation that comes to an end is still drawn (one that repeats for ever, a
  // pulsing dot, is not a movement a picture waits for).
  bool moving() const;
  // Writes a PNG of the whole window as shown (drawn layers and web pages); false on failure.
  bool screenshot(const std::filesystem::path& png);

  GtkWidget* window() const { return window_; }

  // Signal handlers.
  void scheduleUpdate();
  bool pointer(int phase, double x, double y);
  void layerRealized(GtkWidget* layer);
  void draw(GtkWidget* layer, void* cairo);
  bool childPosition(GtkWidget* child, void* allocation);
  void webWidgetGone(GtkWidget* widget);

 private:
  GtkWidget* drawingLayer(std::size_t index);
  void placeWebViews(const LayerPlan& plan);
  void shapeInput(GtkWidget* layer, const DrawingLayer& plan);
  // update(); onlyTimePassed: called for a frame of the frame clock, when only the Clock has
  // moved since the last update (work and input bring in line through update()).
  void bringInLine(bool onlyTimePassed);
  void stackWebViews(const LayerPlan& previous);
  // Draws frame by frame while the plan has animations, and stops when it has none.
  void followAnimations();

  GtkWidget* window_ = nullptr;
  GtkWidget* overlay_ = nullptr;
  std::vector<GtkWidget*> layers_;  // layers_[0] is the overlay's base child
  std::map<GtkWidget*, std::size_t> layerIndex_;
  std::map<GtkWidget*, WebPlacement> webWidgets_;  // embedded widgets (referenced)
  LayerPlan plan_;
  std::unique_ptr<TextInput> textInput_;
  unsigned updateSource_ = 0;
  unsigned frameTicks_ = 0;  // the frame clock's tick callback while animations are drawn
};

}  // namespace desktop
