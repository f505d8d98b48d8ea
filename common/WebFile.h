// Fetches one file over HTTP into a folder and unpacks a downloaded zip
// archive. Every outcome is a result code of the client range (119-128).
#pragma once

#include <cstdint>
#include <functional>
#include <string>

class CWebFile {
 public:
  enum Result {
    kOk = 0,
    kConnectFailed = 119,   // no connection, or the server name did not resolve
    kOpenFailed = 120,      // the request could not be opened
    kSendFailed = 121,      // the request could not be sent
    kStatusError = 122,     // a status other than 200 and 404
    kCreateFailed = 123,    // the local file could not be made
    kNotFound = 124,        // status 404
    kExtractFailed = 126,   // the archive could not be unpacked
    kDeleteFailed = 127,    // the old list file could not be deleted
    kException = 128,       // any other failure of the transfer (a body cut short too)
  };

  using Progress = std::function<void(std::uint32_t data, const std::string& text)>;

  CWebFile() = default;
  virtual ~CWebFile() = default;

  // GET of the URL (http or https, port as written in it) into the folder,
  // under the file name of the URL's path. localPath receives the file's path
  // once the server answered 200, else "".
  int Download(const std::string& url, const std::string& folder, std::string& localPath);
  // Unpacks the archive into the folder; with deleteOld first deletes the
  // folder's "<archive title>.CSV" (letter case ignored).
  int ExtractArchive(const std::string& archivePath, const std::string& folder, bool deleteOld);
  // The message of this object's last result code; for 122 with the status.
  std::string GetErrorMessage() const;

  int GetResult() const { return m_nResult; }
  int GetHttpStatus() const { return m_nHttpStatus; }

  // The fixed message of one of the codes above ("" for 0 and other codes);
  // 122 keeps its "%d".
  static std::string ResultText(int code);

  // Optional; called with the progress value and a short state text.
  Progress m_pfnProgress;
  std::uint32_t m_dwProgressData = 0;

 private:
  void report(const std::string& text) const;

  // Each downloader keeps its own last status and result.
  int m_nHttpStatus = 0;
  int m_nResult = 0;
};
