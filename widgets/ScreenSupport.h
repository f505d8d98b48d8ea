// What the screens take from the application context: speech, colours and
// the font-zoom table, each with the quiet fallback the screens need when a
// program (or a test) has not set it up.
#pragma once

#include <string>

#include "ZvSettingInfoBase.h"

class CVoiceReader;
class QColor;
class QFont;
class QWidget;

// The program's speech facade; null: silent.
CVoiceReader* ZvVoice();
// Speaks a text, cutting off what is being spoken, without waiting.
void ZvSpeak(const std::string& text);
// What a control says as it gets the focus, spoken as ZvSpeak does; left to
// a screen reader that reads the focus itself.
void ZvSpeakFocus(const std::string& text);
void ZvStopRead();
// The user opened or closed the tree node under the cursor: Qt tells Orca
// nothing of it, so under Orca the program says the node's new state, in
// Orca's own words ("展開した状態", "畳んだ状態").
void ZvSayExpanded(bool expanded);

// While it lives, focus speech is silent: the focus passes through windows
// (a dialog closing, a window coming forward) on its way to a screen that
// names itself, and is not said on the way.
class CZvQuietFocus {
 public:
  CZvQuietFocus();
  ~CZvQuietFocus();
  CZvQuietFocus(const CZvQuietFocus&) = delete;
  CZvQuietFocus& operator=(const CZvQuietFocus&) = delete;
};

// Colours are COLORREF values (0x00BBGGRR).
QColor ColorFromRef(int colorref);
int ColorToRef(const QColor& color);
// Setup/FontColor and Setup/BackColor of the program's settings file, read
// at each call; white and black without a settings file.
int AppFontColor();
int AppBackColor();
// Paints the widget (and the children that inherit its palette) with the text
// colour on the background colour.
void ApplyColors(QWidget* widget, int fontColor, int backColor);
// The same with the program's colours.
void ApplyAppColors(QWidget* widget);

// The program's zoom settings, or null.
CZvSettingInfoBase* ZoomSettings();
bool IsZoomEnabled();
// A font of a Windows face name at a size in points (the face mapped to the
// installed Japanese fonts).
QFont MakePointFont(const std::string& windowsFace, int points, bool bold = false);
