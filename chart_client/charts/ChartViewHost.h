// What a chart view needs of the program besides its form's requests: the
// work records the tree fills, the busy flag, the fixed charges, the tree's
// state after a save and the receipt dialog.
#pragma once

#include <string>

#include "ChartFormModel.h"

class QWidget;
struct ReceiptDialogRequest;

class IChartViewHost : public IChartFormHost {
 public:
  // The work records of the tree's selection; a view whose chart belongs to
  // other records fetches those.
  virtual CPerson& WorkPerson() = 0;
  virtual CIniDovraData& WorkIniDovra() = 0;
  virtual int GetPerson(int id, CPerson& person) = 0;
  virtual int GetIniDovra(int id, CIniDovraData& chart) = 0;
  virtual void SetBusy(bool busy) = 0;
  virtual bool IsClosing() = 0;
  // The patient's n-th fixed charge of the kind the field carries, put into
  // the field; "" (and a beep) when there is none.
  virtual std::string FixedChargeText(QWidget* field, int patientId, int n) = 0;
  // The tree could not follow the last save hint.
  virtual bool TreeLoadFailed() = 0;
  virtual void OpenReceiptDialog(const ReceiptDialogRequest& request) = 0;
};
