// The base of the programs' form views: the settings' colours, Escape stops
// speech, and Ctrl+Shift+Up / Ctrl+Shift+Down step the program-wide font
// zoom. The view scrolls a form whose controls are described like a dialog
// template (AddControl). It keeps the control that had the focus last.
#pragma once

#include "ZvDialogLayout.h"
#include "ZvDocument.h"
#include "ZvFormLayout.h"
#include "ZvKeyRouter.h"

#include <QPointer>
#include <QScrollArea>

class CZvFormViewBase : public QScrollArea, public IZvKeyHook, public CZvView {
 public:
  static constexpr unsigned kDefaultTemplate = 199;
  // Hints the views answer: the colours changed; the program's zoom changed.
  static constexpr int kHintColorChanged = 1037;
  static constexpr int kHintZoomChanged = 1270;

  explicit CZvFormViewBase(unsigned templateId = kDefaultTemplate, QWidget* parent = nullptr);
  ~CZvFormViewBase() override;

  unsigned TemplateId() const { return m_nTemplateId; }
  // The widget the controls live on.
  QWidget* Form() const { return m_pForm; }

  void SetTemplateSize(int cx, int cy);
  QWidget* AddControl(QWidget* control, int id, int x, int y, int cx, int cy);
  const CZvDialogTemplate& Template() const { return m_template; }
  QWidget* GetDlgItem(int id) const;
  // Binds m_layout to the form (frame: the window whose bars limit the view).
  void InitLayout(QWidget* frame = nullptr) { m_layout.Initialize(m_pForm, frame, m_template, m_units); }

  virtual void OnInitialUpdate();
  void OnUpdate(CZvView* sender, int hint, const HintPayload& payload) override;
  virtual void ZoomIn();
  virtual void ZoomOut();
  void RefreshColors();

  // The control that had the focus last inside the view.
  QWidget* GetFocusControl() const { return m_pLastFocus; }
  void SetFocusControl(QWidget* control) { m_pLastFocus = control; }
  // Gives the focus back to that control; false when there is none.
  bool RestoreFocus();

  bool PreTranslateKey(QKeyEvent* event) override;

  CZvFormLayout m_layout;
  QFont m_font;

 protected:
  void resizeEvent(QResizeEvent* event) override;

 private:
  void FitForm();
  // Tab past the form's last control (Shift+Tab before its first) goes
  // round to its first (last) one; false when the key is Qt's to handle.
  bool WrapTab(bool forward);
  void Zoom(bool larger);

  unsigned m_nTemplateId;
  QWidget* m_pForm;  // owned by the scroll area
  CZvDialogTemplate m_template;
  DialogBaseUnits m_units;
  QPointer<QWidget> m_pLastFocus;
};
