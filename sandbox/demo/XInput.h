#pragma once
// Input through the X server, as a person's pointer and keyboard give it: kept apart because the
// X headers' macros ("None", "Status") collide with our own names.
#include <string>

namespace demo {

// A click of the first button at a point of the screen.
void clickOnScreen(int x, int y);
// Types plain ASCII text into whatever has the keyboard focus.
void typeOnKeyboard(const std::string& text);

}  // namespace demo
