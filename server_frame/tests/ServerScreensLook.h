// A server's screens as a user who sees a little sees them: the main dialog
// and every dialog its menus open (file information, start-up settings,
// version, colours, setting and changing the start-up password), each at
// the program's zoom and at the largest.
#pragma once

#include <string>
#include <vector>

class CServerApp;
class CServerDlgBase;

namespace servertest {

// The faults of every screen, each under the screen's name; the pictures
// are <prefix>-<screen>. The program's modal dialogs are answered here while
// it runs (with Cancel afterwards); the start-up password is left unset.
std::vector<std::string> ServerScreensLookFaults(CServerApp& app, CServerDlgBase& dialog, const std::string& prefix);

}  // namespace servertest
