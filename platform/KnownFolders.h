// The user's and the program's folders on a Linux desktop, as the XDG base
// directory and user-dirs conventions name them. Paths come without a
// trailing "/"; nothing is created except the runtime folder fallback.
#pragma once

#include <string>

// The user's home folder: $HOME, else the password database's entry.
std::string HomeFolder();
// The user's documents folder: $XDG_DOCUMENTS_DIR, else the XDG_DOCUMENTS_DIR
// line of $XDG_CONFIG_HOME/user-dirs.dirs, else ~/Documents.
std::string DocumentsFolder();
// $XDG_DATA_HOME, else ~/.local/share.
std::string AppDataFolder();
// $XDG_CONFIG_HOME, else ~/.config.
std::string ConfigFolder();
// $XDG_RUNTIME_DIR when it is an absolute path to a folder, else
// /tmp/orlo-<effective uid> (created with mode 0700, closed to others again
// when it was opened). "" when that fallback is not a folder of this user's.
std::string RuntimeFolder();
// The runtime folder RuntimeFolder() gives a process whose XDG_RUNTIME_DIR
// holds xdgRuntimeDir ("" when unset) and whose effective user is euid;
// nothing is created or checked but whether that variable names a folder.
std::string RuntimeFolderOf(const std::string& xdgRuntimeDir, unsigned euid);
// The folder of the running executable.
std::string ExecutableFolder();
// The data the program ships (templates, data files): $ORLO_DATA_DIR when
// set, else ExecutableFolder() + "/data".
std::string ShippedDataFolder();
