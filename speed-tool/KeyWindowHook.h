#pragma once
// The process-wide key-window query: the topmost visible window as large as the screen, other
// than the system keyboard's and the text effects' windows; else the key window as the query
// before it answered.
#include <memory>

#include <ui/Application.h>

// The query that was installed before ours (empty: the application's real key window).
extern ui::Application::KeyWindowQuery orig_keyWindow;

// Installs hookedKeyWindow as the application's key-window query; runs once, before main, as a
// start-up initializer (later calls do nothing).
void installKeyWindowHook();

std::shared_ptr<ui::Window> hookedKeyWindow(ui::Application& app);
