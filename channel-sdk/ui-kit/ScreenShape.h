#pragma once
// What the channel screens ask about the shape of the screen before they lay themselves out.
//
// Several screens move their content in from the edges on a phone with a notch and a home
// indicator, and a few only when it is also held sideways; they all decide it the same way,
// from the key window's bottom safe-area inset, so they decide it here.
namespace ScreenShape {

// The key window has a bottom safe-area inset (a home indicator, so a notched screen).
bool hasHomeIndicator();
// A notched screen held sideways: wider than high, with the home indicator.
bool isNotchedLandscape();

}  // namespace ScreenShape
