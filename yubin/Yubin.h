// Postal codes to addresses and back over Japan Post's list "KEN_ALL.csv".
// The list stays on disk; two small index files built from it
// ("noIndex.dat": first line of every three-digit prefix, "addrIndex.dat":
// byte range of every municipality) say where to read. Texts given and
// returned are UTF-8; the list is code page 932 as Japan Post publishes it or
// UTF-8, the index files are code page 932, and every offset is a byte offset
// into the list as it lies on disk. The build checks the whole list and
// refuses one that is cut, holds a broken byte or a line of another field
// count, naming the first bad line in its message.
//
// A lookup first checks that the list and both index files are still the
// files the tables were made from (inode, size, modification time); when one
// was replaced, it loads the index files again if they describe the list now
// on disk, else builds the tables from the list itself, so that a running
// server never reads a new list through old offsets.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "CsvFields.h"
#include "LineReader.h"
#include "ListText.h"

// One municipality of the list: its lines are the bytes [start, end).
struct MunicipalityRecord {
  std::string prefecture;  // code page 932, as in the list
  std::string city;
  std::uint64_t start = 0;
  std::uint64_t end = 0;
};

class CYubin {
 public:
  static constexpr std::size_t kMaxMunicipalities = 3000;
  static constexpr std::size_t kPrefixCount = 1000;
  static constexpr std::uint64_t kNoOffset = UINT64_MAX;

  // Status codes; GetErrorMessage gives their texts.
  enum Status {
    kStatusNone = 0,
    kStatusNoDataFile = 1,
    kStatusNoIndexFile = 2,
    kStatusIndexCreateError = 3,
    kStatusLoadAllError = 4,
    kStatusNoIndexReadError = 5,
    kStatusAddrIndexReadError = 6,
    kStatusNumbersFound = 7,
    kStatusNoNumberFound = 8,
    kStatusAddrsFound = 9,
    kStatusNoAddrFound = 10,
    kStatusNumberTooShort = 11,
    kStatusAddrTooShort = 12,
    kStatusBadNumberDigits = 13,
    kStatusNoIndexEntry = 14,
    kStatusAddrToNumberError = 15,
    kStatusNumberToAddrError = 16,
  };

  CYubin();
  virtual ~CYubin();
  CYubin(const CYubin&) = delete;
  CYubin& operator=(const CYubin&) = delete;

  // The folder without a trailing "/"; the file paths are formed from it.
  void SetFolder(const std::string& folder);
  std::string GetFolder() const { return m_sFolder; }
  // The list's path: the file of that name in the folder whatever its letter
  // case, else the folder followed by "/KEN_ALL.csv".
  std::string GetDataFile() const;
  // The paths of the two index files in the folder.
  const std::string& GetNoIndexFile() const { return m_sNoIndexFile; }
  const std::string& GetAddrIndexFile() const { return m_sAddrIndexFile; }
  int GetStatus() const { return m_nStatus; }

  // Sets the folder and loads both index files; 1 when both loaded.
  int Init(const std::string& folder);
  int LoadNoIndexFile();
  int LoadAddrIndexFile();
  // Fills m_allNumbers and m_allAddrs with every catch-all line of the list.
  int LoadAll();
  // Rebuilds both tables from the list and writes both index files.
  int CreateIndexFiles();

  // A postal code (or its first three or more digits) to the postal codes
  // and address texts of the matching lines, element for element.
  int NumberToAddr(const std::string& number, std::vector<std::string>& numbers,
                   std::vector<std::string>& addresses);
  // The beginning of an address to the postal codes and address texts.
  int AddrToNumber(const std::string& address, std::vector<std::string>& numbers,
                   std::vector<std::string>& addresses);

  // The message of a status code; -1 stands for the current status.
  std::string GetErrorMessage(int code) const;

  // Filled by LoadAll: the catch-all lines' postal codes and address texts.
  std::vector<unsigned int> m_allNumbers;
  std::vector<std::string> m_allAddrs;

 private:
  using NoIndexTable = std::array<std::uint64_t, kPrefixCount>;
  using AddrTable = std::vector<MunicipalityRecord>;

  // Opens the list; false when it cannot be opened.
  bool OpenList(UniqueFd& fd, FileStamp& stamp) const;
  std::string FindListPath() const;
  // What a checked build found wrong with the list: its first bad line.
  struct ListProblem {
    std::uint64_t line = 0;  // counted from 1
    std::string what;
  };
  // Scans the list into the two tables (throws FileError). With a problem to
  // fill, every line is checked and the first bad one ends the scan with
  // false; without, lines with broken bytes are passed over.
  bool BuildTables(int fd, std::uint64_t length, const ListText& text, NoIndexTable& noIndex, AddrTable& addrTable,
                   ListProblem* problem);
  // The encoding of the open list, found once per version of the file.
  const ListText& ListTextOf(int fd, const FileStamp& stamp);
  // Status 0 on success, else the load's failure status.
  int ReadNoIndex(NoIndexTable& table) const;
  int ReadAddrIndex(AddrTable& table) const;
  // Writes both index files through temporary files; 0, or the status
  // for a temporary file that cannot be created (throws FileError).
  int WriteIndexFiles();
  // Before a lookup: when the list or an index file is no longer what the
  // tables were made from, make them again.
  void RefreshTables(int listFd, const FileStamp& listStamp);
  bool LoadConsistentIndexPair(std::uint64_t listLength);
  void NoteSources(const FileStamp& list, const FileStamp& noIndex, const FileStamp& addrIndex);

  std::string m_sFolder;
  std::string m_sDataFile;
  std::string m_sNoIndexFile;
  std::string m_sAddrIndexFile;
  AddrTable m_addrTable;  // at most kMaxMunicipalities, in the order of the list
  NoIndexTable m_noIndex;
  int m_nStatus = 0;
  std::string m_sStatusDetail;  // what the last refused build found in the list

  // What the tables were last made from; lookups compare before reading.
  bool m_tablesLoaded = false;
  FileStamp m_listStamp;
  FileStamp m_noIndexStamp;
  FileStamp m_addrIndexStamp;

  FileStamp m_encodingStamp;
  ListEncoding m_listEncoding = ListEncoding::Cp932;

  std::vector<char> m_readBuffer;
  CsvFields m_fields;
};
