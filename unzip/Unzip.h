// The unzip wrapper: extracts a zip archive into a folder.
#pragma once

#ifdef __cplusplus
extern "C" {
#endif

// Extracts every entry of the archive below the destination folder (made
// when missing); files already there are replaced. Paths are UTF-8. Entry
// names with an absolute path, a drive, a ".." part or a symbolic link are
// refused, and nothing is written outside the folder.
//
// Returns 0 on success. On failure returns one of the UNZIP_ERR_ codes and,
// when errorText is given, points it at the message (UTF-8), which stays
// readable until the same thread calls Unzip again. On success errorText is
// not written.
int Unzip(const char* archivePath, const char* destinationFolder, const char** errorText);

#ifdef __cplusplus
}
#endif

enum {
  UNZIP_ERR_ARGUMENT = 1,  // no archive or no folder given
  UNZIP_ERR_OPEN = 2,      // the archive cannot be opened or is no zip archive
  UNZIP_ERR_UNSAFE = 3,    // an entry would leave the folder
  UNZIP_ERR_READ = 4,      // an entry cannot be read (damaged archive)
  UNZIP_ERR_WRITE = 5,     // a file or folder cannot be made
  UNZIP_ERR_INTERNAL = 6,  // anything else
};
