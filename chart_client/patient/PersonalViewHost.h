// What the patient form needs of the program: its settings, speech, message
// boxes, connection and mail, the busy flag, whether the program is starting
// or closing, and the patient tree and main window commands it hands on to.
#pragma once

#include <string>

class CClientSocket;
class CDovraIniFile;
class CVoiceReader;
class CZvMessageBoxService;
class QWidget;
struct MailMessage;

class IPersonalViewHost {
 public:
  virtual ~IPersonalViewHost() = default;
  virtual CDovraIniFile& Ini() = 0;
  virtual CVoiceReader& Voice() = 0;
  virtual CClientSocket& Socket() = 0;
  virtual CZvMessageBoxService& MessageBoxes() = 0;
  // The caption of the program's message boxes.
  virtual std::string ProductName() = 0;
  virtual void SetBusy(bool busy) = 0;
  // Sends mail through the user's mail program; false when it was not started.
  virtual bool SendMail(const MailMessage& message) = 0;
  virtual bool IsClosing() const = 0;
  virtual bool IsStarting() const = 0;
  // The patient tree, or null when there is none; whether its last load failed.
  virtual QWidget* TreePane() = 0;
  virtual bool TreeLoadFailed() = 0;
  // Moves the keyboard to the tree of the main split frame.
  virtual void ActivateTreePane() = 0;
  // A command of the main window (new or deleted patient).
  virtual void OnFrameCommand(unsigned id) = 0;
};
