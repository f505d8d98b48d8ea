// What the foundation asks of the program it runs in. Each program sets one
// context at start-up and keeps it for its whole life; libraries never include
// a program's header, they ask this interface instead. A program with screens
// derives its context from the widget layer's CScreenAppContext, which shows
// message boxes and modal dialogs and has the wait cursor; this one has none.
#pragma once

#include <memory>
#include <string>

class CLogFile;
class CVoiceReader;
class CZvInifileBase;
class CZvSettingInfoBase;
class CZvInputScope;
class CZvMessageBoxService;

class IAppContext {
 public:
  IAppContext();
  virtual ~IAppContext();
  IAppContext(const IAppContext&) = delete;
  IAppContext& operator=(const IAppContext&) = delete;

  // The program's trace log, or null while tracing is off.
  virtual CLogFile* TraceLog() { return nullptr; }
  // The program's fixed message for a result code ("" for 0).
  virtual std::string GetErrorText(int code);
  // The product name spoken and shown in titles.
  virtual std::string ProductName() { return std::string(); }

  // The program's speech facade; null: the screens stay silent.
  virtual CVoiceReader* VoiceReader() { return nullptr; }
  // The program's settings file (colours, font size); null: fixed defaults,
  // white text on black.
  virtual CZvInifileBase* Settings() { return nullptr; }
  // The program's font-zoom settings; null: no zoom table, zoom keys do nothing.
  virtual CZvSettingInfoBase* ZoomSettings() { return nullptr; }
  // The factor the colour, login and password dialogs open with.
  virtual double DialogScale() { return 1.0; }
  // The input-mode switcher of edit fields; null: modes are only recorded.
  virtual CZvInputScope* InputScope() { return nullptr; }
  // The one service every message box and modal question goes through;
  // tests replace its handler to answer.
  virtual CZvMessageBoxService& MessageBoxes();
  // A message box without an owner window, through MessageBoxes(): for code
  // that has no window and knows no widget, as the client's requests. The
  // type and the answer are those of the message-box service (mb::, IDOK...).
  virtual int ShowMessage(const std::string& text, const std::string& caption, unsigned type);
  // The application's wait cursor, from each Begin to its End; nothing
  // without a screen.
  virtual void BeginWaitCursor() {}
  virtual void EndWaitCursor() {}

 protected:
  // Makes the message-box service on first use. This one has no screen: a
  // box answers as if its default button were pressed. A program with
  // screens makes the widget layer's, which shows them.
  virtual std::unique_ptr<CZvMessageBoxService> MakeMessageBoxes();

 private:
  std::unique_ptr<CZvMessageBoxService> m_messageBoxes;  // made on first use
};

// The context of this process; a default one (no log) until a program sets its own.
IAppContext& AppContext();
// Sets the process's context; the object must outlive every later call.
// Passing null restores the default.
void SetAppContext(IAppContext* context);
