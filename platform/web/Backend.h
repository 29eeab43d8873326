#pragma once
// Which engine the process's web views use. The product runs WebKitGTK; unit tests pick the
// headless engine, which runs a page's scripts in process without a display.
namespace web {

enum class Backend { WebKit, Headless };

// The backend for web views made from now on. Until set, ORVANTA_WEB_BACKEND ("webkit" or
// "headless") decides, and WebKit when it is unset.
void setBackend(Backend backend);
Backend backend();

}  // namespace web
