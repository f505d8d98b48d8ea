/*
 * Takes one postal list update through three steps that must come in order: Start fetches and
 * unpacks on the caller's thread, StartBuild runs the check and the swap on a worker, and Finish
 * joins that worker and shows the result. The steps share the temporary folder, which Start fills
 * and BuildAndReplace opens again through a CYubin of its own, and m_strBuildMessage, which the
 * worker writes and Finish reads after the join. m_bRunning stays set from the confirmed press
 * until Stop or Finish clears it, so a second press in between does nothing.
 */
#include "YubinNoUpdateModel.h"

#include <sys/stat.h>

#include <cerrno>
#include <cstdio>
#include <ctime>
#include <filesystem>

#include "FileHelpers.h"
#include "MessageBoxService.h"
#include "Trace.h"

namespace {
constexpr const char* kEmptyUrl = "郵便番号データのURLが空白です。";
constexpr const char* kConfirm =
    "日本郵便のホームページより郵便番号データをダウンロードします。\nこれには数分かかる場合があります。実行しますか？";
constexpr const char* kFolderFailed = "一時フォルダー作成に失敗しました。";
constexpr const char* kDownloading = "ファイルダウンロード中です。";
constexpr const char* kNotFoundHint =
    "\r\n日本郵便のホームページアドレスまたは郵便番号データの格納場所が変わったかもしれません。\r\n新しい情報を確認してください。";
constexpr const char* kNoUpdateNeeded = "ファイル更新の必要はありません。実行しますか？";
constexpr const char* kCopyFailed = "ファイルコピーに失敗しました。";
constexpr const char* kBuilding = "インデックスファイル作成中です。";
constexpr const char* kDone = "ファイルダウンロードとインデックスファイルの作成が正常に完了しました。";

struct FileStatus {
  bool ok = false;
  std::time_t mtime = 0;
  std::time_t ctime = 0;
  long long size = 0;
};

// A failed stat comes back as ok false with zero times and size. TimeStampText and the comparison
// in Start test ok first; the trace in Start does not, and prints the zero time as a date around
// the epoch.
FileStatus StatusOf(const std::string& path) {
  FileStatus s;
  struct stat st {};
  if (::stat(path.c_str(), &st) != 0) return s;
  s.ok = true;
  s.mtime = st.st_mtime;
  s.ctime = st.st_ctime;
  s.size = static_cast<long long>(st.st_size);
  return s;
}

std::string LocalTimeText(std::time_t when, const char* format) {
  std::tm local {};
  localtime_r(&when, &local);
  // strftime returns 0 when the result does not fit, and the buffer's content is then undefined,
  // so an empty string is returned instead.
  char text[128];
  return std::strftime(text, sizeof text, format, &local) > 0 ? std::string(text) : std::string();
}
}  // namespace

CYubinNoUpdateModel::CYubinNoUpdateModel(CYubin& yubin, std::string tempFolder, IYubinUpdateScreen& screen)
    : m_yubin(yubin), m_strTempFolder(std::move(tempFolder)), m_screen(screen) {}

// Destroying a std::thread that is still joinable ends the program, so the join is needed even
// when the build is over but Finish was not called.
CYubinNoUpdateModel::~CYubinNoUpdateModel() {
  // The build cannot be cut short without leaving half a job; it is waited
  // for, so no thread outlives the object it reports to.
  if (m_worker.joinable()) m_worker.join();
}

std::string CYubinNoUpdateModel::LastUpdateText(const CZvDate& date) {
  if (date.GetStatus() != OleDateTime::valid) return std::string();
  return date.FormatDate("%Y年%m月%d日");
}

std::string CYubinNoUpdateModel::TimeStampText() const {
  const FileStatus status = StatusOf(m_yubin.GetDataFile());
  return status.ok ? LocalTimeText(status.mtime, "%Y年%m月%d日 %H時%M分%S秒") : std::string();
}

// Each way out of Start after the buttons are disabled must pass here, except kBuilding; otherwise
// m_bRunning would refuse every later press.
void CYubinNoUpdateModel::Stop() {
  m_bRunning = false;
  m_screen.EnableButtons(true);
}

CYubinNoUpdateModel::Outcome CYubinNoUpdateModel::Start(const std::string& url) {
  if (m_bRunning) return Outcome::kNothing;
  if (url.empty()) {
    m_screen.Message(kEmptyUrl, mb::kOk);
    return Outcome::kNothing;
  }
  if (m_screen.Message(kConfirm, mb::kOkCancel | mb::kIconQuestion) != IDOK) return Outcome::kNothing;

  const std::string dataFile = m_yubin.GetDataFile();
  const FileStatus current = StatusOf(dataFile);
  WriteTrace("[CYubinNoUpdateDialog::OnOK] YubinFale Exist = %d  <%s>\n", current.ok ? 1 : 0, dataFile.c_str());
  WriteTrace("[CYubinNoUpdateDialog::OnOK] curStatus mtime = %s ctime = %s\n",
             LocalTimeText(current.mtime, "%Y/%m/%d").c_str(), LocalTimeText(current.ctime, "%Y/%m/%d").c_str());

  m_screen.EnableButtons(false);
  m_bRunning = true;
  if (!CreateFolder(m_strTempFolder, true)) {
    m_screen.Message(kFolderFailed, mb::kOk);
    Stop();
    return Outcome::kFailed;
  }

  m_screen.SpeakAndWait(kDownloading);
  std::string archive;
  const int downloaded = m_web.Download(url, m_strTempFolder, archive);
  if (downloaded != CWebFile::kOk) {
    std::string message = m_web.GetErrorMessage();
    // The hint about a moved address is added only when the file was not found; other download
    // errors show their own message alone.
    if (downloaded == CWebFile::kNotFound) message += kNotFoundHint;
    m_screen.Message(message, mb::kOk);
    Stop();
    return Outcome::kFailed;
  }
  WriteTrace("[CYubinNoUpdateDialog::OnOK] downLoad File = <%s>\n", archive.c_str());

  if (m_web.ExtractArchive(archive, m_strTempFolder, true) != CWebFile::kOk) {
    const std::string message = m_web.GetErrorMessage() + "\n圧縮ファイル " + archive + "\n展開先 " + m_strTempFolder;
    m_screen.Message(message, mb::kOk);
    Stop();
    return Outcome::kFailed;
  }
  DeleteFileQuiet(archive);
  WriteTrace("[CYubinNoUpdateDialog::OnOK] 圧縮ファイル展開先 = <%s>\n", m_strTempFolder.c_str());

  // The unpacked list, whatever the letter case of its name in the archive.
  CYubin staging;
  staging.SetFolder(m_strTempFolder);
  const std::string newFile = staging.GetDataFile();
  const FileStatus fresh = StatusOf(newFile);
  // Asks only when the new list is no newer and has the same size. With a list in use of time 1000
  // and size 500, an unpacked one of time 900 and size 500 asks; time 1001 or size 501 goes
  // straight on. Without a list in use current.ok is false and there is no question.
  if (fresh.ok && current.ok && fresh.mtime <= current.mtime && fresh.size == current.size) {
    if (m_screen.Message(kNoUpdateNeeded, mb::kOkCancel | mb::kIconQuestion) != IDOK) {
      Stop();
      DeleteFileQuiet(newFile);
      return Outcome::kClose;
    }
  }

  WriteTrace("[CYubinNoUpdateDialog::OnOK] ファイル移動 -> <%s>\n", dataFile.c_str());
  m_screen.SpeakAndWait(kBuilding);
  // No Stop here: the buttons stay disabled and m_bRunning stays set until Finish gets the
  // worker's result.
  return Outcome::kBuilding;
}

// An earlier worker is joined first, because assigning to a joinable std::thread ends the program.
// done runs on the worker, so it must pass the result to the window's thread: calling Finish
// directly from it would make the thread join itself.
void CYubinNoUpdateModel::StartBuild(std::function<void(int)> done) {
  if (m_worker.joinable()) m_worker.join();
  m_bBuilding = true;
  m_worker = std::thread([this, done = std::move(done)] { done(BuildAndReplace()); });
}

bool CYubinNoUpdateModel::MoveOver(const std::string& from, const std::string& to) {
  if (::rename(from.c_str(), to.c_str()) == 0) return true;
  // EXDEV is the one error worth a second way; after any other the move is given up.
  if (errno != EXDEV) return false;
  // Another file system: a full copy beside the target first, then the swap.
  const std::string beside = to + ".new";
  std::error_code ec;
  std::filesystem::copy_file(from, beside, std::filesystem::copy_options::overwrite_existing, ec);
  // The copy lies in the target's own folder, so this rename stays within one file system and
  // replaces the target in one step. The source is deleted only after that.
  if (ec || ::rename(beside.c_str(), to.c_str()) != 0) {
    DeleteFileQuiet(beside);
    return false;
  }
  DeleteFileQuiet(from);
  return true;
}

int CYubinNoUpdateModel::BuildAndReplace() {
  // The new list must make index files before it may replace the old one:
  // a list cut short or damaged is refused here.
  CYubin staging;
  staging.SetFolder(m_strTempFolder);
  if (!staging.CreateIndexFiles()) {
    // Kept for Finish, because message boxes belong to the window's thread and this runs on the
    // worker.
    m_strBuildMessage = staging.GetErrorMessage(-1);
    DeleteFolder(m_strTempFolder);
    return kBuildFailed;
  }
  const std::string folder = m_yubin.GetFolder();
  CreateFolder(folder, true);
  if (!MoveOver(staging.GetDataFile(), m_yubin.GetDataFile())) {
    WriteTrace("[CYubinNoUpdateDialog::OnOK] ▲ファイル移動失敗 <%s>\n", m_yubin.GetDataFile().c_str());
    return kReplaceFailed;
  }
  // The index files made beside the list describe the same bytes; when they
  // cannot follow it, they are made again in place.
  const bool indexesMoved = MoveOver(staging.GetNoIndexFile(), m_yubin.GetNoIndexFile()) &&
                            MoveOver(staging.GetAddrIndexFile(), m_yubin.GetAddrIndexFile());
  // The && above stops at the first index that cannot be moved. Init is used only when both
  // arrived; otherwise CreateIndexFiles builds them from the list already moved. The temporary
  // folder is deleted only afterwards, as the moves read from it.
  const int loaded = indexesMoved ? m_yubin.Init(folder) : m_yubin.CreateIndexFiles();
  DeleteFolder(m_strTempFolder);
  if (!loaded) {
    m_strBuildMessage = m_yubin.GetErrorMessage(-1);
    return kBuildFailed;
  }
  return kBuildOk;
}

// The join comes first, so the worker has finished writing m_strBuildMessage before it is read
// here. Success leaves the buttons disabled and returns true; after a failure they are enabled for
// another try.
bool CYubinNoUpdateModel::Finish(int result) {
  if (m_worker.joinable()) m_worker.join();
  m_bBuilding = false;
  m_bRunning = false;
  switch (result) {
    case kBuildOk:
      m_screen.Message(kDone, mb::kOk);
      return true;
    case kReplaceFailed:
      m_screen.Message(kCopyFailed, mb::kOk);
      break;
    default:
      m_screen.Message(m_strBuildMessage, mb::kOk);
      break;
  }
  m_screen.EnableButtons(true);
  return false;
}
