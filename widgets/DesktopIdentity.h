// The program as the desktop knows it: task switchers and docks find a
// window's name and icon through the desktop entry the program names, and
// take the window's own icon where they read no entries.
#pragma once

#include <string>

// The desktop entry of the program: "orlo-" and its name in small letters,
// as the packages install it.
std::string DesktopEntryName();

// Names the entry for the program's windows and gives them the entry's icon,
// from the icon theme (where the packages install it). Called once the
// program's name is set.
void SetDesktopIdentity();
