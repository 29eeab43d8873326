/*
 * Sizes the root view to the main screen when it is made.
 */
#include "channel-sdk/usercenter/BVOSuspensionViewController.h"

#include "ui/Screen.h"

BVOSuspensionViewController::BVOSuspensionViewController() { view()->setFrame(ui::Screen::main()->bounds()); }
