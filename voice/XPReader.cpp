/*
 * Supplies only names; the base class looks up the functions and calls them.
 */
#include "XPReader.h"

CXPReader::CXPReader()
    : CSoundLibraryReader(kReaderXPReader, kProcessName, kLibraryFile, "XPReader",
                          {"SoundMessage", "SoundStatus", "SoundStop", "SoundPause", "SoundModifyMode"}) {}

CXPReader::~CXPReader() = default;
