#include "channel-sdk/usercenter/QZSuspendVC.h"

#include "foundation/ClassRegistry.h"

// The storyboard names the panel's class.
ORVANTA_REGISTER_CLASS(ui::ViewController, QZSuspendVC);
