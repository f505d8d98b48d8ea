// What the patient tree needs of the program: its settings, speech, error
// texts and connection, the selection records it keeps current, the busy
// flag and whether the program is starting or closing.
#pragma once

#include <string>

struct TreeNodeInfo;
class CClientSocket;
class CDovraIniFile;
class CVoiceReader;

class ITreeHost {
 public:
  virtual ~ITreeHost() = default;
  virtual CDovraIniFile& Ini() = 0;
  virtual CVoiceReader& Voice() = 0;
  virtual CClientSocket& Socket() = 0;
  virtual std::string GetErrorText(int code) = 0;
  // The current selection in the tree, and the node the data pane shows.
  virtual TreeNodeInfo& CurrentSelection() = 0;
  virtual TreeNodeInfo& ShownNode() = 0;
  virtual void SetBusy(bool busy) = 0;
  virtual bool IsClosing() const = 0;
  virtual bool IsStarting() const = 0;
  // Off while the tree speaks its selection, so no key ends the program then.
  virtual void SetExitAllowed(bool allowed) = 0;
};
