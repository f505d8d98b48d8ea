// The one look of every program with screens: the user's text and background
// colours stay as the settings give them, and the style draws what those
// colours alone would hide (field frames, check-box squares, the focus mark,
// menu-bar captions) in a colour that stands out from the background. Qt's own
// dialogs and buttons speak Japanese.
#pragma once

#include <QColor>
#include <QProxyStyle>

// The contrast ratio of two colours (1 to 21), as WCAG defines it.
double ContrastRatio(const QColor& a, const QColor& b);
// The colour of a frame on the background: the text colour when it stands out
// by at least 3:1, else black or white, whichever stands out more.
QColor FrameColorOn(const QColor& text, const QColor& back);
// Text in a colour of its own (a Sunday, a closed day) on the background:
// that colour when it stands out by at least 4.5:1, else moved toward the
// text colour until it does (black or white when even the text colour does
// not).
QColor MarkColorOn(const QColor& mark, const QColor& text, const QColor& back);
// Text of a disabled control: dimmed toward the background, but never below
// 4.5:1 against it.
QColor DisabledColorOn(const QColor& text, const QColor& back);

class CScreenLookStyle : public QProxyStyle {
 public:
  CScreenLookStyle();

  void drawPrimitive(PrimitiveElement element, const QStyleOption* option, QPainter* painter,
                     const QWidget* widget = nullptr) const override;
  void drawControl(ControlElement element, const QStyleOption* option, QPainter* painter,
                   const QWidget* widget = nullptr) const override;
  void drawComplexControl(ComplexControl control, const QStyleOptionComplex* option, QPainter* painter,
                          const QWidget* widget = nullptr) const override;
  // Check-box and radio-button marks grow with the control's text, so that
  // a zoomed dialog's marks are as plain as its words.
  int pixelMetric(PixelMetric metric, const QStyleOption* option = nullptr,
                  const QWidget* widget = nullptr) const override;
  // A maximised child window's menu button shows no toolkit logo.
  QIcon standardIcon(StandardPixmap icon, const QStyleOption* option = nullptr,
                     const QWidget* widget = nullptr) const override;
  void polish(QPalette& palette) override;
  using QProxyStyle::polish;
};

// Once per process, with the widget application made: the look above as the
// application's style and Qt's Japanese translations. Later calls do nothing.
void InstallScreenLook();
