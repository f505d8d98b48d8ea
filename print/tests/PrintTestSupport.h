// The application object the print and dialog tests need (fonts, printers,
// widgets): made once before the first test, unless the program has one.
#pragma once

namespace printtest {
// True when a GUI application object exists.
bool HaveGui();
}  // namespace printtest
