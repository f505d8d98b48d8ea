// How a request shows a message box. The program hands its own message-box
// service to the requests; until it does, a message is only traced and
// answered with the box's default button, so no request ever blocks on a
// window nobody sees.
#pragma once

#include <string>

class IMessageService {
 public:
  // Button sets, icons and default-button choice, as the flags of a message box.
  static constexpr unsigned kOk = 0x0;
  static constexpr unsigned kOkCancel = 0x1;
  static constexpr unsigned kAbortRetryIgnore = 0x2;
  static constexpr unsigned kYesNoCancel = 0x3;
  static constexpr unsigned kYesNo = 0x4;
  static constexpr unsigned kRetryCancel = 0x5;
  static constexpr unsigned kTypeMask = 0xF;
  static constexpr unsigned kIconError = 0x10;
  static constexpr unsigned kIconQuestion = 0x20;
  static constexpr unsigned kIconWarning = 0x30;
  static constexpr unsigned kIconInformation = 0x40;
  static constexpr unsigned kDefButton2 = 0x100;
  static constexpr unsigned kDefButton3 = 0x200;
  static constexpr unsigned kDefMask = 0xF00;
  // Answers.
  static constexpr int kIdOk = 1;
  static constexpr int kIdCancel = 2;
  static constexpr int kIdAbort = 3;
  static constexpr int kIdRetry = 4;
  static constexpr int kIdIgnore = 5;
  static constexpr int kIdYes = 6;
  static constexpr int kIdNo = 7;

  virtual ~IMessageService() = default;
  // Shows the text and returns the button chosen.
  virtual int MessageBox(const std::string& text, const std::string& caption, unsigned flags) = 0;

  // The button a box with these flags answers when Enter is pressed at once.
  static int DefaultButton(unsigned flags);
};

// Traces the message and answers with the default button.
class CTraceMessageService : public IMessageService {
 public:
  int MessageBox(const std::string& text, const std::string& caption, unsigned flags) override;
};
