// The WebKitGTK engine's own housekeeping, below the views that use it.
#include <webkit2/webkit2.h>

#include "DesktopTestSupport.h"
#include "web/WebKitEngine.h"

namespace {

class WebKitEngineTest : public desktoptest::DesktopTest {};

bool handlerConnected(WebKitUserContentManager* content, const char* name) {
  guint signal = g_signal_lookup("script-message-received", WEBKIT_TYPE_USER_CONTENT_MANAGER);
  return g_signal_has_handler_pending(content, signal, g_quark_from_string(name), FALSE);
}

// Names longer than a short string's inline room, as the page bridge's is: each lives on the heap.
TEST_F(WebKitEngineTest, ADestroyedEngineLeavesNoneOfItsMessageHandlersBehind) {
  const char* names[] = {"orvantaPageBridgeFirstHandler", "orvantaPageBridgeSecondHandler"};
  web::EngineClient client;
  auto engine = std::make_unique<web::WebKitEngine>(client);
  for (const char* name : names) engine->addMessageHandler(name);
  WebKitUserContentManager* content = webkit_web_view_get_user_content_manager(WEBKIT_WEB_VIEW(engine->widget()));
  g_object_ref(content);
  for (const char* name : names) ASSERT_TRUE(handlerConnected(content, name)) << name;

  engine.reset();
  for (const char* name : names) EXPECT_FALSE(handlerConnected(content, name)) << name;
  g_object_unref(content);
}

}  // namespace
