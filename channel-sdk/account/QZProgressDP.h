#pragma once
// The dotted loading indicator of the login form's progress states: nine grey dots pulse one
// after another round a circle, over a title followed by three, two, then one dot, changing
// every 0.2 seconds. Main thread only.
#include <memory>
#include <string>

#include "foundation/Timer.h"
#include "ui/Label.h"
#include "ui/ReplicatorLayer.h"
#include "ui/View.h"

class QZProgressDP : public ui::View {
 public:
  static constexpr int kDotCount = 9;
  static constexpr double kPulseDuration = 0.7;
  static constexpr double kLabelStep = 0.2;
  static constexpr const char* kPulseKey = "transform.scale";

  // A new indicator of that frame, its dot and circle made (the layers join the view once the
  // view is owned, so they are made here and not in the constructor).
  static std::shared_ptr<QZProgressDP> initWithFrame(const ui::Rect& frame);
  QZProgressDP() = default;
  ~QZProgressDP() override;
  // An indicator from an interface file sets itself up once its tree is made.
  void awakeFromNib() override { setup(); }

  std::string className() const override { return "QZProgressDP"; }

  const std::string& title() const { return title_; }
  void setTitle(std::string title) { title_ = std::move(title); }
  std::shared_ptr<ui::Label> label() const { return label_.lock(); }
  void setLabel(const std::shared_ptr<ui::Label>& label) { label_ = label; }
  std::shared_ptr<foundation::Timer> timer() const { return timer_.lock(); }
  void setTimer(const std::shared_ptr<foundation::Timer>& timer) { timer_ = timer; }
  std::shared_ptr<ui::View> dotLayer() const { return dotLayer_.lock(); }
  void setDotLayer(const std::shared_ptr<ui::View>& dot) { dotLayer_ = dot; }
  std::shared_ptr<ui::ReplicatorLayer> replayer() const { return replayer_.lock(); }
  void setReplayer(const std::shared_ptr<ui::ReplicatorLayer>& replicator) { replayer_ = replicator; }

  void setup();
  void showWithTitle(const std::string& title);
  void show();
  // The label's next text: "%@..." -> "%@.." -> "%@." -> "%@..." (the label's tag keeps the place).
  void changeLable();
  void dismiss();
  void initLoadView();
  void showLoadView();
  void dimssLoadView();

 private:
  std::string title_;
  std::weak_ptr<ui::Label> label_;
  std::weak_ptr<foundation::Timer> timer_;
  std::weak_ptr<ui::View> dotLayer_;
  std::weak_ptr<ui::ReplicatorLayer> replayer_;
};
