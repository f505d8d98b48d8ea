// The flow window: the text of one meridian flow in a read-only field, read
// aloud piece by piece on a worker thread with the caret following the
// speech, so that a listener can stop at a place and go on from there.
#pragma once

#include "LirkaDialog.h"
#include "RucyuReader.h"
#include "ZvNumKeyMenu.h"

#include <QPlainTextEdit>

#include <string>

class CRucyuData;

// The text field: its caret is a block as wide as a character.
class CRucyuEdit : public QPlainTextEdit {
 public:
  explicit CRucyuEdit(QWidget* parent = nullptr) : QPlainTextEdit(parent) {}

 protected:
  void focusInEvent(QFocusEvent* event) override;
};

class CRucyuTextDlg : public CLirkaDialog {
 public:
  static constexpr unsigned kTemplateId = 139;
  static constexpr int kIdText = 1025;
  static constexpr unsigned kIdReadAll = 32786;
  static constexpr unsigned kIdReadToCursor = 32787;
  static constexpr unsigned kIdReadFromCursor = 32788;

  // Made and shown at once, reading the whole flow.
  CRucyuTextDlg(const CRucyuData& data, const std::string& name);
  ~CRucyuTextDlg() override;

  // Shows the flow with the caret at the start; a reading under way goes on.
  void SetRucyu(const std::string& name);
  void ReadAll();
  void ReadToCursor();
  void ReadFromCursor();
  // Ends the reader and the speech under way, and waits for the reader.
  void StopReader();

  bool PreTranslateKey(QKeyEvent* event) override;
  void OnCancel() override;

  CRucyuEdit& Edit() { return m_edit; }
  const std::string& Name() const { return m_strName; }
  bool IsReading() const { return m_reader.IsRunning(); }

 protected:
  bool OnInitDialog() override;
  void closeEvent(QCloseEvent* event) override;

 private:
  // Takes the field's text and starts reading part of it.
  void StartReading(unsigned command, const QString& text, int offset);
  // Stops the reading at once without waiting: a key takes over.
  void InterruptReading();

  const CRucyuData& m_data;
  std::string m_strName;
  CZvNumKeyMenu m_numKeys;
  CRucyuEdit m_edit;
  CRucyuReader m_reader;
};
