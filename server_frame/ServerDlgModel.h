// What the servers' main dialog shows and enables, without a widget: the
// status texts, the start/stop caption, the client rows and their numbers,
// the file commands' enabling and the export target folder.
#pragma once

#include <string>
#include <vector>

struct ServerDlgStatus {
  std::string fileText;
  std::string statusText;
  std::string buttonCaption;
  bool buttonEnabled = false;
};

struct ServerMenuState {
  bool fileNew = false;
  bool fileOpen = false;
  bool fileClose = false;
  bool fileSaveAs = false;
  bool fileInfo = false;
  bool fileImport = false;
  bool fileExport = false;
  bool passwordChange = false;
};

class CServerDlgModel {
 public:
  static constexpr const char* kStatusNoFile = "停止中（データファイルなし）";
  static constexpr const char* kStatusRunning = "動作中";
  static constexpr const char* kStatusStopped = "停止中";
  static constexpr const char* kCaptionStart = "開始(&S)";
  static constexpr const char* kCaptionStop = "停止(&H)";

  // The texts for a database path, listening or not, connection open or
  // not; without a path the caption stays what it was. A problem with the
  // open file, when there is one, is the status text.
  static ServerDlgStatus MakeStatus(const std::string& dbPath, bool listening, bool connected,
                                    const std::string& currentCaption, const std::string& fileProblem = "");
  static ServerMenuState MakeMenuState(int serverState, bool listening, bool hasPath, bool connected,
                                       bool passwordSet);
  // folder/<database name>, or folder/<name>(n) with the first n = 1, 2, ...
  // whose name is not taken yet.
  static std::string MakeExportTarget(const std::string& folder, const std::string& dbPath);

  struct ClientRow {
    int number = 0;
    std::string name;
    std::string address;
    const void* key = nullptr;
  };
  // Numbers go on from the last row's number.
  const ClientRow& AddClient(const void* key, const std::string& name, const std::string& address);
  // Removes every row of that client; true when one was there.
  bool RemoveClient(const void* key);
  void Clear() { m_rows.clear(); }
  const std::vector<ClientRow>& Rows() const { return m_rows; }

 private:
  std::vector<ClientRow> m_rows;
};
