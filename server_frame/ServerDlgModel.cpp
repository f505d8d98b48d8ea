/*
 * Works out from plain state values what the servers' dialog displays. The static functions
 * remember nothing, so their results have to be asked for again after a state change. The client
 * rows are the one stored state, matched by a key that is compared and not dereferenced.
 */
#include "ServerDlgModel.h"

#include <algorithm>
#include <filesystem>

#include "FileHelpers.h"

ServerDlgStatus CServerDlgModel::MakeStatus(const std::string& dbPath, bool listening, bool connected,
                                            const std::string& currentCaption, const std::string& fileProblem) {
  ServerDlgStatus s;
  s.fileText = dbPath;
  s.buttonCaption = currentCaption;
  if (dbPath.empty()) {
    s.statusText = kStatusNoFile;
  } else {
    s.statusText = listening ? kStatusRunning : kStatusStopped;
    s.buttonCaption = listening ? kCaptionStop : kCaptionStart;
    // Replaces the running text too, while the caption still follows listening.
    if (!fileProblem.empty()) s.statusText = fileProblem;
  }
  s.buttonEnabled = connected;
  return s;
}

ServerMenuState CServerDlgModel::MakeMenuState(int serverState, bool listening, bool hasPath, bool connected,
                                               bool passwordSet) {
  ServerMenuState m;
  // Both must hold, so a state of 1 while still listening keeps the file commands off.
  const bool stopped = serverState == 1 && !listening;
  m.fileNew = stopped;
  m.fileOpen = stopped;
  m.fileClose = stopped && hasPath;
  m.fileSaveAs = m.fileClose;
  m.fileImport = m.fileClose;
  m.fileExport = m.fileClose;
  m.fileInfo = connected;
  m.passwordChange = passwordSet;
  return m;
}

std::string CServerDlgModel::MakeExportTarget(const std::string& folder, const std::string& dbPath) {
  namespace fs = std::filesystem;
  const std::string base = GetPathTitle(dbPath);
  std::string target = folder + "/" + base;
  std::error_code ec;
  // With "db" and "db(1)" present the result is "db(2)"; the folder itself is not created here.
  for (int n = 1; fs::is_directory(target, ec); ++n) target = folder + "/" + base + "(" + std::to_string(n) + ")";
  return target;
}

const CServerDlgModel::ClientRow& CServerDlgModel::AddClient(const void* key, const std::string& name,
                                                             const std::string& address) {
  ClientRow row;
  // After rows 1, 2, 3, removing 2 makes the next number 4, but removing 3 gives 3 again.
  row.number = m_rows.empty() ? 1 : m_rows.back().number + 1;
  row.name = name;
  row.address = address;
  row.key = key;
  m_rows.push_back(row);
  // The reference holds only until the rows next change.
  return m_rows.back();
}

bool CServerDlgModel::RemoveClient(const void* key) {
  const auto before = m_rows.size();
  m_rows.erase(std::remove_if(m_rows.begin(), m_rows.end(), [&](const ClientRow& r) { return r.key == key; }),
               m_rows.end());
  return m_rows.size() != before;
}
