// Sending mail through the user's mail program: the one chosen in the
// settings (started with the address in the form it expects), else the
// desktop's mail handler through xdg-email. Both are started with an argument
// vector; the recipient is always one argument of its own.
#pragma once

#include <map>
#include <string>
#include <vector>

// Mail programs known by executable file name (upper case) and the switch
// that goes before an address, e.g. "WINBIFF.EXE" -> "/m ".
using MailtoMap = std::map<std::string, std::string>;

// The table of known mail programs as the chart client ships it: one line per
// program, "<executable>,\"<switch>\"".
extern const char* const kMailtoTable;

// Fills the map from such a table (the map is emptied first). Blanks inside
// a switch, a trailing one included, are kept.
bool MakeMaitoMap(const std::string& table, MailtoMap& map);

// The desktop's mail command (xdg-email found on PATH); "" when there is none.
std::string GetDefaultMailCommand();

struct MailMessage {
  std::string to;
  std::string cc;
  std::string bcc;
  std::string from;
  std::string subject;
  std::string body;
  bool showDialog = true;
};

// The arguments (after the program itself) for the chosen mail program: its
// switch from the map ("mailto:" for an unknown program) joined to the
// address; a switch that ends with a blank stands as an argument of its own.
std::vector<std::string> MailerArguments(const std::string& mailerPath, const MailtoMap& map,
                                         const std::string& to);
// The arguments for xdg-email.
std::vector<std::string> DefaultMailArguments(const MailMessage& message);

// What SendMail did, for the program to tell the user.
struct MailOutcome {
  bool sent = false;
  std::string speech;   // to speak, "" for nothing
  std::string message;  // to show in a message box, "" for nothing
  std::string trace;    // a trace line's text, "" for nothing
};

// Nothing for an empty recipient. With a chosen mail program (mailerPath)
// starts it with MailerArguments; otherwise runs the desktop's mail command
// and waits (at most waitMs) for its verdict: a failure is reported as not sent.
MailOutcome SendMail(const MailMessage& message, const std::string& mailerPath, const MailtoMap& map,
                     int waitMs = 30000);
