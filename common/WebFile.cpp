/*
 * Downloads one URL into a folder through libcurl, and unpacks an archive after optionally
 * deleting the list file it replaces. Download fills a Transfer and hands it to curl, which calls
 * onBody during curl_easy_perform for the pieces of the body; the local file is created only when
 * a 200 answer is known. Afterwards the HTTP status and curl's own code are combined into one
 * result code, which stays in the object for GetErrorMessage. Progress texts go out through the
 * caller's callback along the way.
 */
#include "WebFile.h"

#include "FileHelpers.h"

#include "AppContext.h"
#include "Unzip.h"

#include <curl/curl.h>

#include <cstdio>
#include <dirent.h>
#include <mutex>
#include <strings.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {
constexpr long kConnectTimeoutMs = 30000;
// A transfer that stalls this long is given up, as the platform's receive
// time-out did.
constexpr long kStallSeconds = 60;

// The first download in the process does curl's global set-up; a second thread arriving meanwhile
// waits in call_once until it is finished.
void initCurlOnce() {
  static std::once_flag once;
  std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

std::string fileNameOfUrlPath(const std::string& url) {
  std::string path = url;
  const auto scheme = path.find("://");
  if (scheme != std::string::npos) path = path.substr(scheme + 3);
  const auto end = path.find_first_of("?#");
  if (end != std::string::npos) path.resize(end);
  const auto slash = path.find('/');
  if (slash == std::string::npos) return std::string();
  path = path.substr(slash);
  return path.substr(path.find_last_of('/') + 1);
}

// The application's wait cursor for the length of a download.
struct WaitCursor {
  WaitCursor() { AppContext().BeginWaitCursor(); }
  ~WaitCursor() { AppContext().EndWaitCursor(); }
  WaitCursor(const WaitCursor&) = delete;
  WaitCursor& operator=(const WaitCursor&) = delete;
};

// State shared by Download and the curl callback. The curl handle is borrowed from Easy, and
// Download closes the file, as there is no destructor to do it.
struct Transfer {
  CURL* curl = nullptr;
  const CWebFile* owner = nullptr;
  std::function<void(const std::string&)> progress;
  std::string path;
  FILE* file = nullptr;
  bool createFailed = false;
  // Asks curl for the latest status, so while redirects are followed this can be false for a 302
  // and true for the 200 after it.
  bool isOk() const {
    long status = 0;
    curl_easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &status);
    return status == 200;
  }
  // Can be called repeatedly: onBody does so for each piece it keeps, Download once more for an
  // empty body. Mode "wb" cuts an existing file of that name to nothing.
  bool open() {
    if (file) return true;
    file = std::fopen(path.c_str(), "wb");
    createFailed = file == nullptr;
    return file != nullptr;
  }
};

// Returning fewer bytes than were delivered makes curl stop with a write error; that is how a
// failed open or a short write ends the transfer. Returning the full count without writing drops
// the piece and lets curl go on to the next answer.
size_t onBody(char* data, size_t size, size_t count, void* user) {
  auto* t = static_cast<Transfer*>(user);
  const size_t bytes = size * count;
  // Bodies of other answers (redirects, errors) are not kept.
  if (!t->isOk()) return bytes;
  if (!t->open()) return 0;
  if (std::fwrite(data, 1, bytes, t->file) != bytes) return 0;
  t->progress("ダウンロード中...");
  return bytes;
}

// Owns the curl handle, so that each way out of Download releases it.
struct Easy {
  CURL* h = curl_easy_init();
  ~Easy() {
    if (h) curl_easy_cleanup(h);
  }
};
}  // namespace

void CWebFile::report(const std::string& text) const {
  if (m_pfnProgress) m_pfnProgress(m_dwProgressData, text);
}

std::string CWebFile::ResultText(int code) {
  switch (code) {
    case kConnectFailed:
      return "指定のサイトに接続できません。\nURLが違っているか、またはインターネットに接続していない可能性があります。";
    case kOpenFailed:
    case kSendFailed:
      return "ダウンロード要求が受け付けられませんでした。";
    case kStatusError:
      return "ステータスエラー(%d)です。";
    case kCreateFailed:
      return "ファイル新規作成に失敗しました。";
    case kNotFound:
      return "指定したファイルが見つかりません。";
    case kExtractFailed:
      return "ファイルの解凍に失敗しました。";
    case kDeleteFailed:
      return "ファイルの削除に失敗しました。";
    case kException:
      return "例外が発生しました。";
    default:
      return std::string();
  }
}

// A code without a fixed text goes to the application's own lookup. For 122 the last status
// replaces "%d": 503 gives "ステータスエラー(503)です。".
std::string CWebFile::GetErrorMessage() const {
  if (m_nResult == kOk) return std::string();
  std::string text = ResultText(m_nResult);
  if (text.empty()) return AppContext().GetErrorText(m_nResult);
  if (m_nResult == kStatusError) {
    const auto at = text.find("%d");
    if (at != std::string::npos) text.replace(at, 2, std::to_string(m_nHttpStatus));
  }
  return text;
}

int CWebFile::Download(const std::string& url, const std::string& folder, std::string& localPath) {
  m_nHttpStatus = 0;
  m_nResult = kOk;
  localPath.clear();
  const WaitCursor wait;
  report("接続中...");
  initCurlOnce();

  Easy easy;
  if (!easy.h) {
    m_nResult = kConnectFailed;
    report("ダウンロード完了");
    return m_nResult;
  }
  Transfer t;
  t.curl = easy.h;
  t.owner = this;
  t.progress = [this](const std::string& s) { report(s); };
  t.path = folder + "/" + fileNameOfUrlPath(url);

  curl_slist* headers = curl_slist_append(nullptr, "Content-Type: application/x-www-form-urlencoded");
  curl_easy_setopt(easy.h, CURLOPT_URL, url.c_str());
  // curl knows many more protocols; the first URL and the targets of redirects are limited
  // separately, hence two options.
  curl_easy_setopt(easy.h, CURLOPT_PROTOCOLS_STR, "http,https");
  curl_easy_setopt(easy.h, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
  curl_easy_setopt(easy.h, CURLOPT_FOLLOWLOCATION, 1L);
  curl_easy_setopt(easy.h, CURLOPT_MAXREDIRS, 10L);
  curl_easy_setopt(easy.h, CURLOPT_HTTPGET, 1L);
  curl_easy_setopt(easy.h, CURLOPT_HTTPHEADER, headers);
  curl_easy_setopt(easy.h, CURLOPT_CONNECTTIMEOUT_MS, kConnectTimeoutMs);
  // Less than 1 byte a second for kStallSeconds ends the transfer. There is no limit on the total
  // time, so a large file on a slow line can still finish.
  curl_easy_setopt(easy.h, CURLOPT_LOW_SPEED_LIMIT, 1L);
  curl_easy_setopt(easy.h, CURLOPT_LOW_SPEED_TIME, kStallSeconds);
  // Keeps curl from using signals for its time-outs, which do not suit a program with several
  // threads.
  curl_easy_setopt(easy.h, CURLOPT_NOSIGNAL, 1L);
  curl_easy_setopt(easy.h, CURLOPT_WRITEFUNCTION, onBody);
  curl_easy_setopt(easy.h, CURLOPT_WRITEDATA, &t);

  const CURLcode rc = curl_easy_perform(easy.h);
  // curl keeps only a pointer to the list, so it may be freed only after the transfer.
  curl_slist_free_all(headers);
  long status = 0;
  curl_easy_getinfo(easy.h, CURLINFO_RESPONSE_CODE, &status);
  m_nHttpStatus = static_cast<int>(status);

  // The path is set for a 200 even if the body then broke off; callers must go by the result code,
  // not by a non-empty path.
  if (status == 200) {
    localPath = t.path;
    // An empty body still makes the (empty) file.
    if (rc == CURLE_OK) t.open();
  }
  if (t.file) std::fclose(t.file);

  // The order matters: a file that could not be created also leaves a write error in rc, which
  // would otherwise be reported as kException. The HTTP status is judged before rc for the same
  // reason, as it says more.
  if (t.createFailed) {
    m_nResult = kCreateFailed;
  } else if (status != 0 && status != 200) {
    m_nResult = status == 404 ? kNotFound : kStatusError;
  } else if (rc == CURLE_COULDNT_RESOLVE_HOST || rc == CURLE_URL_MALFORMAT || rc == CURLE_UNSUPPORTED_PROTOCOL) {
    m_nResult = kConnectFailed;
  } else if (rc != CURLE_OK) {
    // Refused connections, time-outs and a body that ended before its
    // announced length all end here; none of them is a finished file.
    m_nResult = kException;
    report("例外発生");
  }
  report("ダウンロード完了");
  return m_nResult;
}

int CWebFile::ExtractArchive(const std::string& archivePath, const std::string& folder, bool deleteOld) {
  if (deleteOld) {
    const std::string wanted = GetPathTitle(archivePath) + ".CSV";
    // The folder is searched name by name because a case-sensitive file system would not find
    // "list.csv" when asked for "list.CSV". No match, or a folder that cannot be opened, is not an
    // error here; only a failed delete is.
    if (DIR* dir = ::opendir(folder.c_str())) {
      std::string found;
      while (dirent* e = ::readdir(dir)) {
        if (::strcasecmp(e->d_name, wanted.c_str()) == 0) {
          // Copied, because d_name belongs to the directory stream, which is closed before the
          // delete.
          found = e->d_name;
          break;
        }
      }
      ::closedir(dir);
      if (!found.empty() && ::unlink((folder + "/" + found).c_str()) != 0) {
        m_nResult = kDeleteFailed;
        return m_nResult;
      }
    }
  }
  const char* error = nullptr;
  if (Unzip(archivePath.c_str(), folder.c_str(), &error) != 0) {
    m_nResult = kExtractFailed;
    return m_nResult;
  }
  return kOk;
}
