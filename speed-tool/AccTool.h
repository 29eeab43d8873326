#pragma once
// The speed tool's shared state: the speed factor, the largest factor the panel offers and the
// running flag. Held in memory only. The time-of-day replacement reads rate and do_rating on
// whichever thread asks for the time while the panel sets them on the main thread, so both
// are atomics.
#include <atomic>
#include <cstdint>
#include <memory>
#include <string_view>

#include <ui/Image.h>

class AccTool {
 public:
  // The single instance, made once on first use; it outlives every other static, so a time
  // query made while the process ends still finds it.
  static std::shared_ptr<AccTool> share();
  // The same instance by reference: the time-of-day replacement reads it on every call, on any
  // thread, and a shared pointer's copy would cost each call two contended reference counts.
  static AccTool& instance();
  // Base64 text (characters outside the alphabet ignored) to image; nullptr when either the
  // decoding or the image fails.
  static std::shared_ptr<ui::Image> stringToImage(std::string_view text);

  float rate() const { return rate_.load(std::memory_order_relaxed); }
  void setRate(float rate) { rate_.store(rate, std::memory_order_relaxed); }
  std::int64_t max() const { return max_.load(std::memory_order_relaxed); }
  void setMax(std::int64_t max) { max_.store(max, std::memory_order_relaxed); }
  bool do_rating() const { return doRating_.load(std::memory_order_relaxed); }
  void setDo_rating(bool doRating) { doRating_.store(doRating, std::memory_order_relaxed); }

  // Decoded afresh on every read.
  std::shared_ptr<ui::Image> float_icon() const;
  std::shared_ptr<ui::Image> slider_icon() const;

 private:
  std::atomic<float> rate_{1.0f};
  std::atomic<std::int64_t> max_{10};
  std::atomic<bool> doRating_{false};
};
