#include "ZvVDialogBase.h"

#include "AppContext.h"
#include "MessageBoxService.h"
#include "QueuedCall.h"
#include "ScreenSupport.h"
#include "VoiceReader.h"
#include "ZvSettingInfoBase.h"

#include <QApplication>
#include <QKeyEvent>
#include <QPlainTextEdit>
#include <QScreen>
#include <QTextEdit>

CZvVDialogBase::CZvVDialogBase(unsigned templateId, QWidget* parent)
    : QDialog(parent), m_btnCancel(this), m_btnOK(this), m_nTemplateId(templateId) {
  CZvKeyRouter::Ensure();
  SetDlgCtrlID(&m_btnOK, kIdOk);
  SetDlgCtrlID(&m_btnCancel, kIdCancel);
  m_btnOK.setText("OK");
  m_btnCancel.setText("キャンセル");
  // Shown once the dialog places them.
  m_btnOK.hide();
  m_btnCancel.hide();
  QObject::connect(&m_btnOK, &QPushButton::clicked, this, [this] { OnOK(); });
  QObject::connect(&m_btnCancel, &QPushButton::clicked, this, [this] { OnCancel(); });
  m_fkeyMenu.SetOwner(this);
  if (const CZvSettingInfoBase* zoom = ZoomSettings()) m_nFontSize = zoom->m_nCurrentSize;
  ApplyAppColors(this);
}

CZvVDialogBase::~CZvVDialogBase() = default;

int CZvVDialogBase::DoModal() { return AppContext().MessageBoxes().RunModal(*this); }

void CZvVDialogBase::SetTemplateSize(int cx, int cy) {
  m_template.cx = cx;
  m_template.cy = cy;
  const ZvRect box = MapDialogRect(0, 0, cx, cy, m_units);
  resize(box.right, box.bottom);
}

QWidget* CZvVDialogBase::AddControl(QWidget* control, int id, int x, int y, int cx, int cy) {
  return AddTemplateControl(this, m_template, control, id, x, y, cx, cy, m_units);
}

void CZvVDialogBase::setVisible(bool visible) {
  if (visible && !m_bInitDone) {
    m_bInitDone = true;
    OnInitDialog();
    // Every dialog opens at the program's dialog zoom and follows the zoom
    // keys: one that did not lay itself out with the zoom layout is laid
    // out with it here, once its own set-up is done.
    if (!m_layout.IsBound()) ZoomToDialogScale();
    // A modal dialog starts on the first control of the tab order unless it
    // put the focus elsewhere: OK and Cancel are made before the controls,
    // so left to itself the window would start on them. (Whoever shows a
    // modeless one places the focus once it is up.)
    if (isModal() && !focusWidget())
      if (QWidget* first = FirstTabStop(this, m_template)) first->setFocus(Qt::ActiveWindowFocusReason);
    NameControls(this);
    RequestIdle();
  }
  QDialog::setVisible(visible);
}

bool CZvVDialogBase::OnInitDialog() {
  ApplyDialogTemplate(this, m_template, m_units);
  RefreshColors();
  // Centred on the parent window (or the screen).
  const QWidget* over = parentWidget() ? parentWidget()->window() : nullptr;
  const QRect area = over ? over->geometry() : (screen() ? screen()->availableGeometry() : QRect());
  if (area.isValid()) move(area.center() - QPoint(width() / 2, height() / 2));
  return true;
}

void CZvVDialogBase::OnOK() { done(IDOK); }

void CZvVDialogBase::OnCancel() { done(IDCANCEL); }

void CZvVDialogBase::RefreshColors() {
  ApplyAppColors(this);
  update();
}

void CZvVDialogBase::resizeEvent(QResizeEvent* event) {
  QDialog::resizeEvent(event);
  m_layout.RepositionControls();
}

void CZvVDialogBase::ZoomToDialogScale() {
  InitLayout();
  m_layout.SetScale(AppContext().DialogScale());
  m_layout.RepositionControls();
}

void CZvVDialogBase::ZoomIn() {
  const CZvSettingInfoBase* zoom = ZoomSettings();
  if (!zoom || zoom->m_nSizeCount <= 0) return;
  const int size = ZoomInSize(*zoom, m_nFontSize);
  if (size == m_nFontSize) return;
  m_nFontSize = size;
  m_layout.SetScale(CZvSettingInfoBase::SizeToScale(size));
  m_layout.RepositionControls();
  update();
}

void CZvVDialogBase::ZoomOut() {
  const CZvSettingInfoBase* zoom = ZoomSettings();
  if (!zoom || zoom->m_nSizeCount <= 0) return;
  const int size = ZoomOutSize(*zoom, m_nFontSize);
  if (size == m_nFontSize) return;
  m_nFontSize = size;
  m_layout.SetScale(CZvSettingInfoBase::SizeToScale(size));
  m_layout.RepositionControls();
}

bool CZvVDialogBase::IsMultiLineEdit(const QWidget* widget) const {
  return qobject_cast<const QPlainTextEdit*>(widget) || qobject_cast<const QTextEdit*>(widget);
}

bool CZvVDialogBase::PreTranslateKey(QKeyEvent* event) {
  RequestIdle();
  // Keys held with Alt are system keys (menu access keys), not these rules'.
  if (event->modifiers() & Qt::AltModifier) return false;
  if (event->type() == QEvent::KeyPress) {
    const int key = event->key();
    const Qt::KeyboardModifiers mods = event->modifiers();
    const bool ctrlShift = (mods & Qt::ControlModifier) && (mods & Qt::ShiftModifier);
    QWidget* focus = QApplication::focusWidget();
    if (key == Qt::Key_Return || key == Qt::Key_Enter) {
      if (focus == &m_btnOK) {
        OnOK();
        return true;
      }
      if (focus == &m_btnCancel) {
        OnCancel();
        return true;
      }
      if (!IsMultiLineEdit(focus)) {
        // Elsewhere Enter runs the default button, the OK button, when the
        // dialog shows it.
        if (m_btnOK.isVisibleTo(this) && m_btnOK.isEnabled()) OnOK();
        return true;
      }
    } else if (key == Qt::Key_Escape) {
      ZvStopRead();
      // The dialog's own cancel handling runs, whatever the dialog is.
      OnCancel();
      return true;
    } else if (key == Qt::Key_Up && ctrlShift && IsZoomEnabled()) {
      ZoomIn();
      return true;
    } else if (key == Qt::Key_Down && ctrlShift && IsZoomEnabled()) {
      ZoomOut();
      return true;
    } else if (key >= Qt::Key_F1 && key <= Qt::Key_F12 && !event->isAutoRepeat()) {
      if (m_fkeyMenu.OnMenuKey(static_cast<unsigned>(key)) == 1) {
        m_bFKeyDown = 1;
        if (CVoiceReader* voice = ZvVoice()) voice->SetReadTreeList(0);
      }
      return true;
    }
  }
  // Any other key, and every key release: the first one after a spoken
  // function key switches PC-Talker's reading back on and goes no further.
  if (m_bFKeyDown) {
    m_bFKeyDown = 0;
    if (CVoiceReader* voice = ZvVoice()) voice->SetReadTreeList(1);
    return true;
  }
  return false;
}

void CZvVDialogBase::AddCommandUpdate(unsigned id, std::function<void(CZvCmdUI&)> handler) {
  m_cmdUpdates[id] = std::move(handler);
}

bool CZvVDialogBase::event(QEvent* event) {
  if (event->type() == QEvent::MouseButtonRelease || event->type() == QEvent::WindowActivate) RequestIdle();
  return QDialog::event(event);
}

void CZvVDialogBase::RequestIdle() {
  if (m_bIdlePending || m_cmdUpdates.empty()) return;
  m_bIdlePending = true;
  PostCall(this, [this] {
    m_bIdlePending = false;
    OnKickIdle();
  });
}

void CZvVDialogBase::OnKickIdle() {
  for (auto& [id, handler] : m_cmdUpdates) {
    if (QWidget* control = ::GetDlgItem(this, static_cast<int>(id))) {
      CZvCmdUI ui;
      ui.id = id;
      ui.control = control;
      handler(ui);
    }
  }
  UpdateDialogMenu(this, [this](CZvCmdUI& ui) {
    const auto it = m_cmdUpdates.find(ui.id);
    if (it == m_cmdUpdates.end()) return false;
    it->second(ui);
    return true;
  });
}
