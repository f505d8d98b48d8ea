// Every message box and modal question of a program goes through one service,
// which the application context owns. A program with screens shows real boxes
// (the widget layer's service); tests set a handler that answers them (no
// window is opened then).
#pragma once

#include <functional>
#include <string>

class QDialog;
class QWidget;

// Box types and answers, with the values the programs' code compares.
namespace mb {
constexpr unsigned kOk = 0x0;
constexpr unsigned kOkCancel = 0x1;
constexpr unsigned kYesNoCancel = 0x3;
constexpr unsigned kYesNo = 0x4;
constexpr unsigned kIconError = 0x10;
constexpr unsigned kIconQuestion = 0x20;
constexpr unsigned kIconWarning = 0x30;
constexpr unsigned kIconInformation = 0x40;
constexpr unsigned kDefButton2 = 0x100;
constexpr unsigned kButtonMask = 0xF;
constexpr unsigned kIconMask = 0xF0;
}  // namespace mb

constexpr int IDOK = 1;
constexpr int IDCANCEL = 2;
constexpr int IDYES = 6;
constexpr int IDNO = 7;

struct MessageBoxRequest {
  QWidget* parent = nullptr;  // may be null: no owner
  std::string text;
  std::string caption;
  unsigned type = mb::kOk;
};

class CZvMessageBoxService {
 public:
  using Handler = std::function<int(const MessageBoxRequest&)>;
  using ModalHandler = std::function<int(QDialog&)>;

  CZvMessageBoxService() = default;
  virtual ~CZvMessageBoxService();
  CZvMessageBoxService(const CZvMessageBoxService&) = delete;
  CZvMessageBoxService& operator=(const CZvMessageBoxService&) = delete;

  // Shows the box (or asks the handler) and gives the answer: IDOK, IDCANCEL,
  // IDYES or IDNO.
  int Show(QWidget* parent, const std::string& text, const std::string& caption = std::string(),
           unsigned type = mb::kOk);
  // Runs a modal dialog (or hands it to the modal handler) and gives its result.
  int RunModal(QDialog& dialog);

  // Replace the answering; an empty handler brings the real boxes back.
  // The previous handler is returned.
  Handler SetHandler(Handler handler);
  ModalHandler SetModalHandler(ModalHandler handler);

  // The answer of a box whose default button is pressed at once.
  static int DefaultAnswer(unsigned type);
  // The answer of a box closed without a button: its cancel answer, or its
  // only answer.
  static int ClosedAnswer(unsigned type);

 protected:
  // What happens when no handler answers. Without a screen nobody sees a
  // box: it answers as if its default button were pressed; a dialog is
  // cancelled.
  virtual int ShowBox(const MessageBoxRequest& request);
  virtual int ExecModal(QDialog& dialog);

 private:
  Handler m_handler;
  ModalHandler m_modalHandler;
};

// The context's service: AppContext().MessageBoxes().Show(...).
int ZvMessageBox(QWidget* parent, const std::string& text, const std::string& caption = std::string(),
                 unsigned type = mb::kOk);
