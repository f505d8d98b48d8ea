// The administration commands of the admin client's menu that open a dialog
// of their own: the clinic information, the cash-book link settings and the
// postal data update. The postal data update works on the chart server's
// postal-code folder on this computer.
#pragma once

class CDovraApp;
class QWidget;

class CAdminCommands {
 public:
  CAdminCommands(CDovraApp& app, QWidget* owner);
  ~CAdminCommands();
  CAdminCommands(const CAdminCommands&) = delete;
  CAdminCommands& operator=(const CAdminCommands&) = delete;

  static bool Handles(unsigned id);
  // Runs the command; false for one that is not among these.
  bool Run(unsigned id);

 private:
  void OnClinicInfo();
  void OnRendoSetting();
  void OnYubinUpdate();

  CDovraApp& m_app;
  QWidget* m_owner;
};
