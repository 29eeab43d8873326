/*
 * Keeps one process-wide clock snapshot (running flag, rate, last real and scaled microsecond
 * counters) and pushes it into the pages of every attached view. publish() stores the snapshot
 * under a mutex and, when the clock is enabled and views exist, has each view update itself on the
 * main thread. script() builds the injected JavaScript with the current snapshot as its argument.
 * While the clock runs, the script replaces Date and Date.now so that page time advances at the
 * published rate. It does this by repeating the native scaled-time step on the page's own copy of
 * the counters, and it relays later snapshots to child frames.
 */
#include "web/PageClock.h"

#include <algorithm>
#include <atomic>
#include <mutex>
#include <vector>

#include "foundation/RunLoop.h"
#include "foundation/Value.h"
#include "web/PageView.h"

namespace web {
namespace {

// Runs in every frame at document start, and again (main frame) for each publish. The counters
// are BigInt microseconds so every step wraps and saturates as the native 64-bit arithmetic
// does; the float product is formed the way a 32-bit float multiply rounds it.
constexpr const char* kClockScript = R"JS((function (snapshot) {
  'use strict';
  var g = globalThis, KEY = '__orvantaPageClock';
  if (Object.prototype.hasOwnProperty.call(g, KEY)) { g[KEY].update(snapshot); return; }
  var NativeDate = g.Date, nativeNow = NativeDate.now;
  var MASK = (1n << 64n) - 1n, TWO_64 = 18446744073709551616, TWO_53 = 9007199254740992n;
  var SAFE = 9007199254740991, SAFE_BIG = 9007199254740991n;
  // Counters are plain numbers while they are exact as numbers (every real clock reading is),
  // BigInt beyond.
  function compact(x) { return x <= SAFE_BIG ? Number(x) : x; }
  var st;
  function apply(s) {
    st = {running: !!s.running, rate: Number(s.rate), lastReal: compact(BigInt(s.lastReal)),
          lastScaled: compact(BigInt(s.lastScaled))};
  }
  apply(snapshot);
  function engineMicros() {
    var now = nativeNow() * 1000, last = st.lastReal;
    // The engine counts whole milliseconds: a reading inside the millisecond of the settled
    // real time is no earlier than it.
    if (typeof last === 'number' && now < last && last - now < 1000) return last;
    return now;
  }
  var realMicros = engineMicros;
  // The 32-bit float nearest to x (0 <= x < 2^64), rounded once, as a C++ conversion does.
  function float32(x) {
    if (x < TWO_53) return Math.fround(Number(x));
    var shift = BigInt(x.toString(2).length - 53), m = x >> shift;
    if ((x & ((1n << shift) - 1n)) !== 0n) m |= 1n;  // rounding to odd keeps the second rounding exact
    return Math.fround(Number(m) * Math.pow(2, Number(shift)));
  }
  // One running query: the native replacement's formula on this page's copy of the counters,
  // in 64-bit unsigned arithmetic.
  function exactStep(reading) {
    var now = BigInt.asUintN(64, BigInt(reading)), lastReal = BigInt(st.lastReal);
    if (lastReal === 0n) { st.lastReal = st.lastScaled = compact(now); return now; }
    var elapsed = (now - lastReal) & MASK;
    var product = Math.fround(float32(elapsed) * st.rate);
    var add = !(product > 0) ? 0n : product >= TWO_64 ? MASK : BigInt(Math.trunc(product));
    var scaled = (BigInt(st.lastScaled) + add) & MASK;
    st.lastReal = compact(now);
    st.lastScaled = compact(scaled);
    return scaled;
  }
  // The same step where every value is an exact number and the clock went forward, which is
  // every query of a running game; anything else takes the exact step.
  function scaledMicros() {
    var now = realMicros(), lastReal = st.lastReal, lastScaled = st.lastScaled;
    if (typeof now === 'number' && typeof lastReal === 'number' && typeof lastScaled === 'number' &&
        lastReal !== 0 && now >= lastReal && now <= SAFE) {
      var product = Math.fround(Math.fround(now - lastReal) * st.rate);
      var add = product > 0 ? Math.trunc(product) : 0;
      if (add <= SAFE - lastScaled) {
        st.lastReal = now;
        st.lastScaled = lastScaled + add;
        return st.lastScaled;
      }
    }
    return exactStep(now);
  }
  function millis(micros) {
    return typeof micros === 'number' ? (micros - micros % 1000) / 1000 : Number(micros / 1000n);
  }
  function nowMs() {
    if (!st.running) return realMicros === engineMicros ? nativeNow() : millis(realMicros());
    return millis(scaledMicros());
  }
  function Date(year, month, day, hours, minutes, seconds, ms) {
    if (!new.target) return new NativeDate(nowMs()).toString();
    if (arguments.length === 0) return Reflect.construct(NativeDate, [nowMs()], new.target);
    return Reflect.construct(NativeDate, arguments, new.target);
  }
  Object.getOwnPropertyNames(NativeDate).forEach(function (k) {
    if (k === 'length' || k === 'name' || k === 'prototype') return;
    Object.defineProperty(Date, k, Object.getOwnPropertyDescriptor(NativeDate, k));
  });
  Object.defineProperty(Date, 'prototype', {value: NativeDate.prototype, writable: false, enumerable: false, configurable: false});
  Object.defineProperty(Date, 'now', {value: function now() { return nowMs(); }, writable: true, enumerable: false, configurable: true});
  Object.defineProperty(NativeDate.prototype, 'constructor', {value: Date, writable: true, enumerable: false, configurable: true});
  Object.defineProperty(g, 'Date', {value: Date, writable: true, enumerable: false, configurable: true});
  function relay(s) {
    var n = 0;
    try { n = g.frames.length | 0; } catch (e) {}
    for (var i = 0; i < n; i++) {
      try { g.frames[i].postMessage({orvantaPageClock: s}, '*'); } catch (e) {}
    }
  }
  var api = Object.freeze({
    update: function (s) { apply(s); relay(s); },
    state: function () {
      return {running: st.running, rate: st.rate, lastReal: String(st.lastReal), lastScaled: String(st.lastScaled)};
    },
    setRealTimeSource: function (f) { realMicros = typeof f === 'function' ? f : engineMicros; },
    engineNow: function () { return nativeNow(); }
  });
  Object.defineProperty(g, KEY, {value: api, writable: false, enumerable: false, configurable: false});
  // A child frame takes its parent's snapshots only; the page's own listeners never see them.
  if (g.parent !== g && typeof g.addEventListener === 'function') {
    g.addEventListener('message', function (e) {
      var d = e.data;
      if (e.source !== g.parent || !d || typeof d !== 'object' || !('orvantaPageClock' in d)) return;
      e.stopImmediatePropagation();
      api.update(d.orvantaPageClock);
    }, true);
  }
}))JS";

// An atomic read without the state mutex; setEnabled and publish only need its latest value.
constinit std::atomic<bool> enabled{false};
// current and publishes change together under this mutex, so a count read here matches the
// snapshot that produced it.
constinit std::mutex stateMutex;
constinit PageClockState current{};
constinit std::uint64_t publishes = 0;

// Function-local statics: the list and its lock are built on first use, whatever order other
// statics are initialised in.
std::mutex& viewsMutex() {
  static std::mutex mutex;
  return mutex;
}
std::vector<PageView*>& views() {
  static std::vector<PageView*> list;
  return list;
}

// Checked first, so a publish with no attached views posts nothing to the main run loop.
bool anyViews() {
  std::lock_guard lock(viewsMutex());
  return !views().empty();
}

}  // namespace

void PageClock::setEnabled(bool on) {
  // exchange returns the previous value, so only a real change refreshes the views; setting the
  // same value twice does nothing.
  if (enabled.exchange(on) != on && anyViews()) updateViews();
}

bool PageClock::isEnabled() { return enabled.load(); }

void PageClock::publish(const PageClockState& state) {
  {
    std::lock_guard lock(stateMutex);
    // Stored even while the clock is disabled, so enabling it later and the next script() both use
    // the latest snapshot.
    current = state;
    ++publishes;
  }
  // Called after the lock is released; on the main thread the views are updated synchronously
  // inside this call.
  if (isEnabled() && anyViews()) updateViews();
}

PageClockState PageClock::state() {
  std::lock_guard lock(stateMutex);
  return current;
}

std::uint64_t PageClock::publishCount() {
  std::lock_guard lock(stateMutex);
  return publishes;
}

std::string PageClock::stateJSON(const PageClockState& state) {
  // The counters go out as decimal strings because JSON numbers are doubles and lose exactness
  // above 2^53. For example, 18446744073709551615 as a double would round to 2^64, while the
  // script turns the string back into the exact BigInt.
  foundation::Value value = {{"running", state.running},
                             {"rate", static_cast<double>(state.rate)},
                             {"lastReal", std::to_string(state.lastRealMicros)},
                             {"lastScaled", std::to_string(state.lastScaledMicros)}};
  return value.dump();
}

// Appended rather than added: gcc 12 takes `std::string(const char*) + literal` for a write out of
// bounds when it sees the library's headers through the precompiled header.
std::string PageClock::script() {
  std::string text = kClockScript;
  text += '(';
  // A snapshot whose lastReal is 0 makes the page's first running query take the exact step, which
  // adopts the real reading as both counters.
  text += stateJSON(state());
  text += ");";
  return text;
}

// Views live and die on the main thread, so the pointers taken there stay good for the step.
void PageClock::updateViews() {
  // The list is copied under the lock and walked after the lock is released, so a view that
  // attaches or detaches inside updatePageClock neither deadlocks nor invalidates the loop.
  auto step = [] {
    std::vector<PageView*> list;
    {
      std::lock_guard lock(viewsMutex());
      list = views();
    }
    for (PageView* view : list) view->updatePageClock();
  };
  // Off the main thread the whole step is posted to the main run loop, so views are only ever
  // touched there, and the update happens after this call returns.
  if (foundation::RunLoop::isMainThread()) step();
  else foundation::RunLoop::main()->post(step);
}

void PageClock::attach(PageView* view) {
  std::lock_guard lock(viewsMutex());
  // No duplicate check: a view attached twice is updated twice per step.
  views().push_back(view);
}

void PageClock::detach(PageView* view) {
  std::lock_guard lock(viewsMutex());
  // std::erase removes every entry equal to view, and does nothing for a view that was never
  // attached.
  std::erase(views(), view);
}

}  // namespace web
