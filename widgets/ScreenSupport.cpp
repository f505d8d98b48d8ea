/*
 * Gives screens their speech, colours, zoom state and fonts by asking the application context at
 * each call; nothing is cached here, so a changed setting counts from the next call. Speech goes
 * through ZvVoice and is dropped when that is null. Colours travel as integers with red in the low
 * byte and become QColor only where a palette is built.
 */
#include "ScreenSupport.h"

#include "AppContext.h"
#include "FontNames.h"
#include "VoiceReader.h"
#include "ZvInifileBase.h"
#include "ZvKeyRouter.h"
#include "ZvSettingInfoBase.h"
#include "ScreenLook.h"

#include <QColor>
#include <QFont>
#include <QPalette>
#include <QWidget>

CVoiceReader* ZvVoice() { return AppContext().VoiceReader(); }

void ZvSpeak(const std::string& text) {
  if (CVoiceReader* voice = ZvVoice()) voice->ReadText(text, 1, 0);
}

void ZvSpeakFocus(const std::string& text) {
  // Nothing is said while the key router reports the focus as coming back from a menu.
  if (CZvKeyRouter::FocusBackFromMenu()) return;
  if (CVoiceReader* voice = ZvVoice()) voice->ReadFocus(text, 1, 0);
}

void ZvSayExpanded(bool expanded) {
  CVoiceReader* voice = ZvVoice();
  if (voice && voice->IsOrca()) voice->ReadText(expanded ? "展開した状態" : "畳んだ状態", 1, 0);
}

void ZvStopRead() {
  if (CVoiceReader* voice = ZvVoice()) voice->StopRead();
}

CZvQuietFocus::CZvQuietFocus() {
  if (CVoiceReader* voice = ZvVoice()) voice->SetFocusQuiet(1);
}

CZvQuietFocus::~CZvQuietFocus() {
  if (CVoiceReader* voice = ZvVoice()) voice->SetFocusQuiet(0);
}

QColor ColorFromRef(int colorref) {
  // Red is the low byte: 0x0000FF gives (255, 0, 0) and 0xFF0000 gives (0, 0, 255).
  return QColor(colorref & 0xFF, (colorref >> 8) & 0xFF, (colorref >> 16) & 0xFF);
}

// The inverse of ColorFromRef; alpha is dropped. (255, 128, 0) gives 0x0080FF.
int ColorToRef(const QColor& color) { return color.red() | (color.green() << 8) | (color.blue() << 16); }

int AppFontColor() {
  CZvInifileBase* settings = AppContext().Settings();
  return settings ? settings->GetFontColor() : 0xFFFFFF;
}

int AppBackColor() {
  CZvInifileBase* settings = AppContext().Settings();
  return settings ? settings->GetBackColor() : 0x000000;
}

void ApplyColors(QWidget* widget, int fontColor, int backColor) {
  if (!widget) return;
  const QColor text = ColorFromRef(fontColor);
  const QColor back = ColorFromRef(backColor);
  QPalette palette = widget->palette();
  // The background goes to all three groups, the full text colour only to the two enabled ones;
  // Disabled gets its dimmed text below.
  for (const auto group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled}) {
    palette.setColor(group, QPalette::Window, back);
    palette.setColor(group, QPalette::Base, back);
  }
  for (const auto group : {QPalette::Active, QPalette::Inactive}) {
    palette.setColor(group, QPalette::WindowText, text);
    palette.setColor(group, QPalette::Text, text);
    // The selected row in reverse: it reads as well as the rest and stands
    // out from it as far.
    palette.setColor(group, QPalette::Highlight, text);
    palette.setColor(group, QPalette::HighlightedText, back);
  }
  // A disabled control stays readable, dimmed only so far.
  const QColor dimmed = DisabledColorOn(text, back);
  palette.setColor(QPalette::Disabled, QPalette::WindowText, dimmed);
  palette.setColor(QPalette::Disabled, QPalette::Text, dimmed);
  widget->setPalette(palette);
  // Without this a plain child widget would show its parent's background instead of filling its
  // own.
  widget->setAutoFillBackground(true);
}

void ApplyAppColors(QWidget* widget) { ApplyColors(widget, AppFontColor(), AppBackColor()); }

CZvSettingInfoBase* ZoomSettings() { return AppContext().ZoomSettings(); }

bool IsZoomEnabled() {
  const CZvSettingInfoBase* zoom = ZoomSettings();
  return zoom && zoom->m_bZoomEnabled;
}

QFont MakePointFont(const std::string& windowsFace, int points, bool bold) {
  QFont font(QString::fromStdString(fontnames::MapFontName(windowsFace)));
  // QFont does not accept a point size of zero or less, so such a size becomes 1.
  font.setPointSize(points > 0 ? points : 1);
  font.setBold(bold);
  return font;
}
