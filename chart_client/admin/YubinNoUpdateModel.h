// The postal data update without its window: fetches Japan Post's archive of
// the postal-code list, unpacks it into a temporary folder, checks the new
// list by building its index files there, and only then moves the list and
// its index files over the ones in use. Until that last step the list in use
// is never touched, so a failed or stopped update leaves it working; the
// chart server notices the replaced files at its next lookup.
#pragma once

#include <atomic>
#include <functional>
#include <string>
#include <thread>

#include "WebFile.h"
#include "Yubin.h"
#include "ZvDate.h"

// What the update asks of its window.
class IYubinUpdateScreen {
 public:
  virtual ~IYubinUpdateScreen() = default;
  // A message box of the given type (mb::); the button chosen.
  virtual int Message(const std::string& text, unsigned type) = 0;
  // Speaks without cutting off what is being said, and waits until it is said.
  virtual void SpeakAndWait(const std::string& text) = 0;
  virtual void EnableButtons(bool enabled) = 0;
};

class CYubinNoUpdateModel {
 public:
  // The archive of the national list, when the settings name none.
  static constexpr const char* kDefaultDataUrl = "https://www.post.japanpost.jp/zipcode/dl/kogaki/zip/ken_all.zip";
  static constexpr const char* kTempFolderName = "_tmpFolder";

  // What a press of the download button led to.
  enum class Outcome {
    kNothing,     // refused or not confirmed: nothing changed
    kFailed,      // a step failed and was reported; the dialog stays
    kClose,       // the user needed no update: the dialog closes (Cancel)
    kBuilding,    // the check and replacement run in the worker
  };
  // The worker's result.
  enum BuildResult { kBuildOk = 0, kBuildFailed = -1, kReplaceFailed = -2 };

  // yubin: the program's postal-code object, set to the folder of the list
  // in use. tempFolder: where the archive is fetched and unpacked.
  CYubinNoUpdateModel(CYubin& yubin, std::string tempFolder, IYubinUpdateScreen& screen);
  ~CYubinNoUpdateModel();
  CYubinNoUpdateModel(const CYubinNoUpdateModel&) = delete;
  CYubinNoUpdateModel& operator=(const CYubinNoUpdateModel&) = delete;

  // "" for a date that is not valid.
  static std::string LastUpdateText(const CZvDate& date);
  // The modification time of the list in use, "" without a list.
  std::string TimeStampText() const;

  // The download button: fetch, unpack, compare; on kBuilding the caller
  // starts the worker with StartBuild.
  Outcome Start(const std::string& url);
  // Runs the check and the replacement on a worker thread; done gets the
  // BuildResult on that thread, once.
  void StartBuild(std::function<void(int)> done);
  // The worker's report, on the window's thread: the message of the result;
  // true when the update is complete.
  bool Finish(int result);

  bool IsRunning() const { return m_bRunning; }
  bool IsBuilding() const { return m_bBuilding; }
  const std::string& TempFolder() const { return m_strTempFolder; }
  CWebFile& Web() { return m_web; }

  // The check and replacement itself (what the worker runs).
  int BuildAndReplace();

 private:
  void Stop();
  // Moves a file over another in one step, also across file systems.
  static bool MoveOver(const std::string& from, const std::string& to);

  CYubin& m_yubin;
  std::string m_strTempFolder;
  IYubinUpdateScreen& m_screen;
  CWebFile m_web;
  bool m_bRunning = false;
  std::atomic<bool> m_bBuilding{false};
  std::string m_strBuildMessage;
  std::thread m_worker;
};
