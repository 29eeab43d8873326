// The sandbox: the game's web host with the sample game page, the publisher API and the channel
// API, all on loopback, for ./run and for anyone who wants to try the app on one machine. It prints the
// ORVANTA_* settings that point the app at it, and runs until interrupted.
//
//   sandbox [--env FILE] [--autoplay] [--screenshots DIR] [--page-port N] [--api-port N]
//           [--channel-port N]
//
// --env FILE        also write the settings, one NAME=value a line, to FILE once listening
// --autoplay        the page plays log in, role, pay by itself (the host loads it with ?autoplay=1)
// --screenshots DIR photograph the display ($DISPLAY) into DIR at each step the page reports
#include <X11/Xlib.h>
#include <gdk/gdk.h>
#include <gdk/gdkx.h>
#include <signal.h>

#include <atomic>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <deque>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <mutex>
#include <optional>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "foundation/Format.h"
#include "sandbox/ChannelApiServer.h"
#include "sandbox/GamePageServer.h"
#include "sandbox/PublisherApiServer.h"

namespace {

struct Options {
  std::optional<std::filesystem::path> envFile;
  std::optional<std::filesystem::path> screenshots;
  bool autoplay = false;
  int pagePort = 0;
  int apiPort = 0;
  int channelPort = 0;
};

[[noreturn]] void usage(const std::string& problem) {
  std::cerr << "sandbox: " << problem << "\n"
            << "usage: sandbox [--env FILE] [--autoplay] [--screenshots DIR] [--page-port N] [--api-port N]"
               " [--channel-port N]\n";
  std::exit(2);
}

int portArgument(const std::string& text) {
  try {
    std::size_t used = 0;
    int port = std::stoi(text, &used);
    if (used == text.size() && port > 0 && port < 65536) return port;
  } catch (const std::exception&) {
  }
  usage("not a port: " + text);
}

Options parse(int argc, char** argv) {
  Options options;
  for (int i = 1; i < argc; ++i) {
    std::string arg = argv[i];
    auto value = [&]() -> std::string {
      if (i + 1 >= argc) usage(arg + " needs a value");
      return argv[++i];
    };
    if (arg == "--env") options.envFile = value();
    else if (arg == "--screenshots") options.screenshots = value();
    else if (arg == "--autoplay") options.autoplay = true;
    else if (arg == "--page-port") options.pagePort = portArgument(value());
    else if (arg == "--api-port") options.apiPort = portArgument(value());
    else if (arg == "--channel-port") options.channelPort = portArgument(value());
    else usage("unknown argument " + arg);
  }
  return options;
}

// The steps after which the page does nothing more by itself.
bool isLastStep(const std::string& step) {
  static const std::set<std::string> last = {"paid", "payment failed", "login failed", "no bridge"};
  return last.count(step) > 0;
}

// "pay sent" -> "pay-sent": a file name made only of safe characters.
std::string fileStem(const std::string& step) {
  std::string stem;
  for (char c : step) {
    bool plain = (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9');
    if (c >= 'A' && c <= 'Z') stem += static_cast<char>(c - 'A' + 'a');
    else if (plain) stem += c;
    else if (!stem.empty() && stem.back() != '-') stem += '-';
  }
  while (!stem.empty() && stem.back() == '-') stem.pop_back();
  return stem.empty() ? "step" : stem;
}

// Pictures of the display, cut to the windows shown on it, taken on the thread that opened it.
class DisplayCamera {
 public:
  bool open() {
    if (!gdk_init_check(nullptr, nullptr)) return false;
    root_ = gdk_get_default_root_window();
    return root_ != nullptr;
  }

  bool take(const std::filesystem::path& file) {
    // Work the display has queued (the page's last paint) reaches the server first.
    gdk_display_sync(gdk_display_get_default());
    GdkRectangle area = shownArea();
    GdkPixbuf* picture = gdk_pixbuf_get_from_window(root_, area.x, area.y, area.width, area.height);
    if (!picture) return false;
    GError* error = nullptr;
    bool saved = gdk_pixbuf_save(picture, file.c_str(), "png", &error, nullptr);
    if (error) {
      std::cerr << "sandbox: could not write " << file << ": " << error->message << "\n";
      g_error_free(error);
    }
    g_object_unref(picture);
    return saved;
  }

 private:
  // The smallest rectangle around the top-level windows that are shown; the whole display
  // when none is.
  GdkRectangle shownArea() const {
    GdkRectangle screen{0, 0, gdk_window_get_width(root_), gdk_window_get_height(root_)};
    Display* display = gdk_x11_display_get_xdisplay(gdk_display_get_default());
    Window rootWindow = 0;
    Window parent = 0;
    Window* children = nullptr;
    unsigned count = 0;
    if (!XQueryTree(display, gdk_x11_window_get_xid(root_), &rootWindow, &parent, &children, &count)) return screen;
    bool found = false;
    GdkRectangle shown{0, 0, 0, 0};
    for (unsigned i = 0; i < count; ++i) {
      XWindowAttributes attributes;
      if (!XGetWindowAttributes(display, children[i], &attributes)) continue;
      if (attributes.map_state != IsViewable || attributes.c_class == InputOnly) continue;
      GdkRectangle window{attributes.x, attributes.y, attributes.width, attributes.height};
      GdkRectangle visible;
      if (!gdk_rectangle_intersect(&window, &screen, &visible) || visible.width < 8 || visible.height < 8) continue;
      if (found) gdk_rectangle_union(&shown, &visible, &shown);
      else shown = visible;
      found = true;
    }
    if (children) XFree(children);
    return found ? shown : screen;
  }

  GdkWindow* root_ = nullptr;
};

// Settings lines that point the app at the stand-ins.
// The channel stand-in codes its bodies with the bundle's own key, which the app reads from the
// same bundle, so no key needs to travel.
std::vector<std::string> settingsLines(const sandbox::GamePageServer& page, const sandbox::PublisherApiServer& api,
                                       const sandbox::ChannelApiServer& channel) {
  return {
      "ORVANTA_GAME_PAGE_SCHEME=http",
      "ORVANTA_GAME_PAGE_HOST=" + page.hostAndPort(),
      "ORVANTA_PUBLISHER_API_BASE_AREA_0=http://" + api.hostAndPort(),
      "ORVANTA_REACHABILITY_HOST=127.0.0.1",
      "ORVANTA_CHANNEL_HOST=" + channel.channelHost(),
      "ORVANTA_CUSTOMER_SERVICE_PAGE=" + channel.customerServicePage(),
  };
}

// Written beside the target and renamed, so a reader never sees half a file.
bool writeAtomically(const std::filesystem::path& file, const std::vector<std::string>& lines) {
  std::filesystem::path temporary = file;
  temporary += ".partial";
  {
    std::ofstream out(temporary, std::ios::trunc);
    for (const auto& line : lines) out << line << "\n";
    if (!out.flush()) return false;
  }
  std::error_code error;
  std::filesystem::rename(temporary, file, error);
  return !error;
}

}  // namespace

int main(int argc, char** argv) {
  Options options = parse(argc, argv);

  // Signals are taken by one thread of ours; every thread started from here inherits the mask.
  sigset_t stopSignals;
  sigemptyset(&stopSignals);
  sigaddset(&stopSignals, SIGINT);
  sigaddset(&stopSignals, SIGTERM);
  sigaddset(&stopSignals, SIGHUP);
  pthread_sigmask(SIG_BLOCK, &stopSignals, nullptr);

  DisplayCamera camera;
  if (options.screenshots) {
    std::error_code error;
    std::filesystem::create_directories(*options.screenshots, error);
    if (error) usage("cannot make " + options.screenshots->string() + ": " + error.message());
    if (!camera.open()) {
      std::cerr << "sandbox: no display to photograph (DISPLAY=" << (getenv("DISPLAY") ? getenv("DISPLAY") : "")
                << "); no screenshots will be taken\n";
      options.screenshots.reset();
    }
  }

  std::mutex mutex;
  std::condition_variable wake;
  std::deque<std::string> steps;
  bool stopping = false;

  sandbox::GamePageServer page;
  sandbox::PublisherApiServer api;
  sandbox::ChannelApiServer channel;
  page.setAutoplay(options.autoplay);
  page.setStepHandler([&](const std::string& step) {
    std::lock_guard lock(mutex);
    steps.push_back(step);
    wake.notify_all();
  });
  if (!page.start(options.pagePort)) {
    std::cerr << "sandbox: the game page host cannot listen on port " << options.pagePort << "\n";
    return 1;
  }
  if (!api.start(options.apiPort)) {
    std::cerr << "sandbox: the publisher API cannot listen on port " << options.apiPort << "\n";
    return 1;
  }

  // The channel lets this game use the speed tool, so a person trying the app meets its ball.
  channel.setDefaultReply("pay/getjiasu", sandbox::Reply::json(foundation::Value{{"z", "1"}, {"b", 1}}));
  if (!channel.start(options.channelPort)) {
    std::cerr << "sandbox: the channel API cannot listen on port " << options.channelPort << "\n";
    return 1;
  }

  std::vector<std::string> lines = settingsLines(page, api, channel);
  std::cout << "sandbox: game page " << page.pageURL() << (options.autoplay ? "?autoplay=1" : "") << "\n"
            << "sandbox: publisher API " << api.baseURL() << "\n"
            << "sandbox: channel API " << channel.channelHost() << sandbox::ChannelApiServer::kBasePath << "\n";
  for (const auto& line : lines) std::cout << line << "\n";
  std::cout << std::flush;
  if (options.envFile && !writeAtomically(*options.envFile, lines)) {
    std::cerr << "sandbox: cannot write " << *options.envFile << "\n";
    return 1;
  }

  std::thread signals([&] {
    int received = 0;
    sigwait(&stopSignals, &received);
    std::lock_guard lock(mutex);
    stopping = true;
    wake.notify_all();
  });

  int taken = 0;
  std::unique_lock lock(mutex);
  while (true) {
    wake.wait(lock, [&] { return stopping || !steps.empty(); });
    if (stopping) break;
    std::string step = steps.front();
    steps.pop_front();
    lock.unlock();
    std::string line = "sandbox: autoplay step: " + step;
    if (options.screenshots) {
      auto file = *options.screenshots / foundation::format("%02d-%s.png", ++taken, fileStem(step).c_str());
      if (camera.take(file)) line += " (" + file.string() + ")";
    }
    std::cout << line << "\n";
    if (isLastStep(step)) std::cout << "sandbox: autoplay finished\n";
    std::cout << std::flush;
    lock.lock();
  }
  lock.unlock();

  page.stop();
  api.stop();
  channel.stop();
  signals.join();
  std::cout << "sandbox: stopped" << std::endl;
  return 0;
}
