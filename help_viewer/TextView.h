// The text pane: the section of the heading selected in the contents tree,
// read-only, white on black. It reads its text aloud when it gets the focus
// and through the three reading commands.
#pragma once

#include "TextViewModel.h"
#include "ZvDocument.h"

#include <QPlainTextEdit>

class CTextView : public QPlainTextEdit, public CZvView {
 public:
  explicit CTextView(CZvDocument& document, QWidget* parent = nullptr);
  ~CTextView() override;

  void OnInitialUpdate();
  // A hint of 0 or more from another view brings the section to show.
  void OnUpdate(CZvView* sender, int hint, const HintPayload& payload) override;

  // Each stops the speech under way first and does not wait.
  void ReadAll();
  void ReadToCursor();
  void ReadFromCursor();

  TextSelection Selection() const;
  void SetSelection(int start, int length);

 protected:
  void focusInEvent(QFocusEvent* event) override;

 private:
  void Read(const QString& text);

  CZvDocument& m_document;
};
