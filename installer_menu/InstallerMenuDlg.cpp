/*
 * Builds the menu's window and passes what the user does on to the model, which holds the
 * selection and runs the install. A click on a choice goes to the model by its control id, and the
 * run button calls the model and waits for its answer. The window closes only if that answer is
 * success. Closing by another way during a run tells the model first, so the waiting call ends
 * without a message. The guide and the choices speak their text when they get the focus.
 */
#include "InstallerMenuDlg.h"

#include "MessageBoxService.h"
#include "ScreenSupport.h"
#include "WindowHelpers.h"

#include <QFontMetrics>

namespace {

// Paired by index with kRadioTexts and m_radios, so a change of order has to be made in both
// tables.
constexpr std::array<int, 3> kRadioIds = {CInstallerMenuModel::kIdRadioBoth, CInstallerMenuModel::kIdRadioServer,
                                          CInstallerMenuModel::kIdRadioClient};
constexpr std::array<const char*, 3> kRadioTexts = {CInstallerMenuModel::kRadioBothText,
                                                    CInstallerMenuModel::kRadioServerText,
                                                    CInstallerMenuModel::kRadioClientText};

// Dialog units of the template's font, measured as Windows measures them.
DialogBaseUnits UnitsOf(const QFont& font) {
  const QFontMetrics metrics(font);
  const QString letters = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz";
  DialogBaseUnits units;
  // The mean width of the 52 letters, rounded: dividing by 26 gives twice the mean, and adding 1
  // before halving rounds it. A width of 710 gives 27, then 28 / 2 = 14.
  units.cx = (metrics.horizontalAdvance(letters) / 26 + 1) / 2;
  units.cy = metrics.height();
  return units;
}

}  // namespace

void CInstallerRadio::focusInEvent(QFocusEvent* event) {
  QRadioButton::focusInEvent(event);
  ZvSpeakFocus(text().toStdString());
}

void CInstallerGuide::focusInEvent(QFocusEvent* event) {
  QPlainTextEdit::focusInEvent(event);
  ZvSpeakFocus(toPlainText().toStdString());
}

CInstallerMenuDlg::CInstallerMenuDlg(CInstallerMenuModel& model)
    : CZvVDialogBase(CInstallerMenuModel::kTemplateId), m_model(model), m_guide(this), m_group(this) {
  setWindowTitle(CInstallerMenuModel::kCaption);
  const QFont font = MakePointFont("MS UI Gothic", 24);
  setFont(font);
  SetBaseUnits(UnitsOf(font));
  // As narrow as the longest choice allows, so the big font fits smaller screens.
  SetTemplateSize(250, 130);

  m_guide.setReadOnly(true);
  m_guide.setFrameShape(QFrame::Box);
  m_guide.setAccessibleName(CInstallerMenuModel::kCaption);
  AddControl(&m_guide, CInstallerMenuModel::kIdGuide, 8, 6, 234, 30);
  m_group.setTitle(CInstallerMenuModel::kGroupText);
  AddControl(&m_group, -1, 8, 42, 234, 56);
  for (std::size_t i = 0; i < m_radios.size(); ++i) {
    m_radios[i].setParent(this);
    m_radios[i].setText(kRadioTexts[i]);
    // Rows are 14 units apart, at 54, 68 and 82; the last ends at 93, inside the group box that
    // ends at 98.
    AddControl(&m_radios[i], kRadioIds[i], 16, 54 + static_cast<int>(i) * 14, 218, 11);
    m_choices.addButton(&m_radios[i], kRadioIds[i]);
  }
  // The button ids are the control ids, so OnRadio can take them unchanged. The signal comes from
  // clicks and not from setChecked, so showing the model's selection in OnInitDialog doesn't call
  // back into the model.
  QObject::connect(&m_choices, &QButtonGroup::idClicked, this, [this](int id) { m_model.OnRadio(id); });
  m_btnOK.setText(CInstallerMenuModel::kRunText);
  m_btnCancel.setText(CInstallerMenuModel::kEndText);
  AddControl(&m_btnOK, kIdOk, 55, 106, 60, 16);
  AddControl(&m_btnCancel, kIdCancel, 135, 106, 60, 16);
  setTabOrder(&m_guide, &m_radios[0]);
  setTabOrder(&m_radios[0], &m_radios[1]);
  setTabOrder(&m_radios[1], &m_radios[2]);
  setTabOrder(&m_radios[2], &m_btnOK);
  setTabOrder(&m_btnOK, &m_btnCancel);
}

// An id that is none of the three gives the first choice.
QRadioButton& CInstallerMenuDlg::Radio(int id) {
  for (std::size_t i = 0; i < kRadioIds.size(); ++i)
    if (kRadioIds[i] == id) return m_radios[i];
  return m_radios[0];
}

bool CInstallerMenuDlg::OnInitDialog() {
  CZvVDialogBase::OnInitDialog();
  m_guide.setPlainText(CInstallerMenuModel::kGuide);
  Radio(m_model.SelectedRadio()).setChecked(true);
  setWindowState(Qt::WindowMaximized);
  CenterChildWindows(this);
  // The focus comes after the text is set, because the guide speaks whatever it holds when the
  // focus arrives.
  m_guide.setFocus();
  return true;
}

void CInstallerMenuDlg::resizeEvent(QResizeEvent* event) {
  CZvVDialogBase::resizeEvent(event);
  CenterChildWindows(this);
}

void CInstallerMenuDlg::OnOK() {
  // While the install runs the window stays, but takes no command.
  setEnabled(false);
  const bool installed = m_model.LaunchSelectedInstallers();
  setEnabled(true);
  if (installed) {
    done(IDOK);
    return;
  }
  // The selection stays as it was; the focus goes back to the run button.
  if (isVisible()) m_btnOK.setFocus();
}

void CInstallerMenuDlg::done(int result) {
  // The model is told before the base class ends the dialog. When OnOK calls this after a good
  // install, the run is over and this step is skipped.
  if (m_model.Running()) m_model.Close();
  CZvVDialogBase::done(result);
}
