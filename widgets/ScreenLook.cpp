/*
 * Draws controls over Qt's Fusion style with frames, marks and disabled texts whose colours are
 * chosen by their contrast with the background. InstallScreenLook sets the style, palette, locale
 * and translators on the application object. From then on Qt calls the style's draw methods, which
 * draw a part themselves, hand Fusion an option with a changed palette, or paint over what Fusion
 * drew. The colour functions share one measure, ContrastRatio, and ask 3 for a frame and 4.5 for a
 * text or mark. Frame colours are worked out from the option's palette at each drawing, so they
 * follow a palette change.
 */
#include "ScreenLook.h"

#include <QAbstractScrollArea>
#include <QApplication>
#include <QFontMetrics>
#include <QIcon>
#include <QLibraryInfo>
#include <QLocale>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>
#include <QStyleFactory>
#include <QStyleOption>
#include <QTranslator>

#include <algorithm>
#include <cmath>

namespace {

// Turns an sRGB channel into linear light, as the WCAG contrast formula needs: 0 gives 0 and 255
// gives 1.
double Linear(int channel) {
  const double c = channel / 255.0;
  return c <= 0.03928 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
}

// The weights add up to 1, so black gives 0 and white gives 1.
double Luminance(const QColor& c) {
  return 0.2126 * Linear(c.red()) + 0.7152 * Linear(c.green()) + 0.0722 * Linear(c.blue());
}

// towardB runs from 0 (a) to 1 (b): black toward white at 0.4 gives 102 in each channel. Alpha is
// not carried over; the result is opaque.
QColor Blend(const QColor& a, const QColor& b, double towardB) {
  auto mix = [towardB](int x, int y) { return static_cast<int>(std::lround(x + (y - x) * towardB)); };
  return QColor(mix(a.red(), b.red()), mix(a.green(), b.green()), mix(a.blue(), b.blue()));
}

// Frame widths in pixels: a field at rest, and the field that has the focus.
constexpr int kFrame = 1;
constexpr int kFocusFrame = 3;

// The frame colour of a control drawn with the palette: text on the window.
QColor FrameColor(const QStyleOption& option) {
  // Only two groups are told apart, so a control in an inactive window takes the Active text
  // colour for its frame.
  const bool enabled = option.state & QStyle::State_Enabled;
  const QPalette::ColorGroup group = enabled ? QPalette::Active : QPalette::Disabled;
  return FrameColorOn(option.palette.color(group, QPalette::Text), option.palette.color(QPalette::Window));
}

void DrawFrame(QPainter* painter, const QRect& rect, const QColor& color, int width) {
  if (rect.width() <= 0 || rect.height() <= 0) return;
  // At most half of each side, so that opposite edges do not overlap: a rectangle 4 pixels high
  // asked for 3 gets 2. A side of 1 pixel leaves no width, and nothing is drawn.
  width = std::min({width, rect.width() / 2, rect.height() / 2});
  if (width <= 0) return;
  painter->save();
  painter->setRenderHint(QPainter::Antialiasing, false);
  painter->fillRect(QRect(rect.left(), rect.top(), rect.width(), width), color);
  // QRect::bottom() is the last row inside the rectangle, hence the + 1: with top 0, height 20 and
  // width 3 the edge starts at 17 and fills rows 17 to 19.
  painter->fillRect(QRect(rect.left(), rect.bottom() - width + 1, rect.width(), width), color);
  painter->fillRect(QRect(rect.left(), rect.top(), width, rect.height()), color);
  painter->fillRect(QRect(rect.right() - width + 1, rect.top(), width, rect.height()), color);
  painter->restore();
}

int FrameWidth(const QStyleOption& option) { return (option.state & QStyle::State_HasFocus) ? kFocusFrame : kFrame; }

void DrawFieldFrame(QPainter* painter, const QStyleOption& option) {
  DrawFrame(painter, option.rect, FrameColor(option), FrameWidth(option));
}

// A square or round indicator: the field colour inside, the frame around it,
// the mark in the text colour.
void DrawIndicator(QPainter* painter, const QStyleOption& option, bool round) {
  const bool enabled = option.state & QStyle::State_Enabled;
  const QPalette::ColorGroup group = enabled ? QPalette::Active : QPalette::Disabled;
  const QColor frame = FrameColor(option);
  const QColor field = option.palette.color(group, QPalette::Base);
  const QColor mark = option.palette.color(group, QPalette::Text);
  const QRect r = option.rect.adjusted(0, 0, -1, -1);
  // The outline grows with the indicator but stays at 2 pixels or more: an option 16 wide gives r
  // a width of 15 and a pen of 2, one 25 wide gives 24 and 3.
  const int pen = std::max(2, r.width() / 8);
  painter->save();
  painter->setRenderHint(QPainter::Antialiasing, true);
  painter->setPen(QPen(frame, pen));
  painter->setBrush(field);
  // A pen is centred on the line it draws, so the shape moves in by half the pen; otherwise the
  // outline would reach outside r.
  const QRectF inside = QRectF(r).adjusted(pen / 2.0, pen / 2.0, -pen / 2.0, -pen / 2.0);
  if (round)
    painter->drawEllipse(inside);
  else
    painter->drawRect(inside);
  painter->setPen(QPen(mark, pen, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
  const double w = inside.width(), h = inside.height();
  const QPointF o = inside.topLeft();
  if (round && (option.state & QStyle::State_On)) {
    painter->setBrush(mark);
    painter->drawEllipse(inside.center(), w / 4, h / 4);
  } else if (!round && (option.state & QStyle::State_NoChange)) {
    // A dash for the partly checked state, tested before State_On so that it wins if both are set.
    // The marks are placed by fractions of the inside, so they scale with the box.
    painter->drawLine(QPointF(o.x() + w * 0.25, o.y() + h * 0.5), QPointF(o.x() + w * 0.75, o.y() + h * 0.5));
  } else if (!round && (option.state & QStyle::State_On)) {
    QPainterPath tick;
    tick.moveTo(o.x() + w * 0.22, o.y() + h * 0.52);
    tick.lineTo(o.x() + w * 0.42, o.y() + h * 0.72);
    tick.lineTo(o.x() + w * 0.78, o.y() + h * 0.28);
    painter->setBrush(Qt::NoBrush);
    painter->drawPath(tick);
  }
  painter->restore();
}

// A control whose frame is a field's: it takes text.
bool IsFieldFrame(const QWidget* widget) { return qobject_cast<const QAbstractScrollArea*>(widget) != nullptr; }

// A drop-down list is a field: it takes the field's colours, not a button's.
void AsField(QPalette& palette) {
  // All three groups are changed because the base style picks the group from the control's state.
  for (const auto group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled}) {
    palette.setColor(group, QPalette::Button, palette.color(group, QPalette::Base));
    palette.setColor(group, QPalette::ButtonText, palette.color(group, QPalette::Text));
  }
}

// Each disabled text colour is derived from the Active one, not from the disabled one already
// there. Applying this again therefore gives the same colours and does not dim them further, which
// matters because both polish and InstallScreenLook apply it.
void ReadableDisabled(QPalette& palette) {
  struct Pair {
    QPalette::ColorRole text, back;
  } pairs[] = {{QPalette::WindowText, QPalette::Window},
               {QPalette::Text, QPalette::Base},
               {QPalette::ButtonText, QPalette::Button}};
  for (const Pair& p : pairs)
    palette.setColor(QPalette::Disabled, p.text,
                     DisabledColorOn(palette.color(QPalette::Active, p.text), palette.color(QPalette::Disabled, p.back)));
}

}  // namespace

// The order of the two colours does not matter. Equal colours give 1, black and white give 1.05 /
// 0.05 = 21.
double ContrastRatio(const QColor& a, const QColor& b) {
  const double la = Luminance(a), lb = Luminance(b);
  return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

// Keeps the text colour if it reaches 3, else takes the better of black and white. One of those
// two always reaches it: even on the least favourable background, with a luminance near 0.18, both
// give about 4.5.
QColor FrameColorOn(const QColor& text, const QColor& back) {
  if (ContrastRatio(text, back) >= 3.0) return text;
  const QColor black(0, 0, 0), white(255, 255, 255);
  return ContrastRatio(black, back) >= ContrastRatio(white, back) ? black : white;
}

QColor DisabledColorOn(const QColor& text, const QColor& back) {
  for (const double toward : {0.4, 0.3, 0.2, 0.1}) {
    const QColor dim = Blend(text, back, toward);
    if (ContrastRatio(dim, back) >= 4.5) return dim;
  }
  return text;
}

// Moves the mark toward the text colour in steps and stops at the first readable one, to keep as
// much of its hue as possible. Yellow (255, 255, 0) on white with black text fails at 0.2 and 0.4,
// and 0.6 gives (102, 102, 0) with a ratio of about 6.
QColor MarkColorOn(const QColor& mark, const QColor& text, const QColor& back) {
  if (ContrastRatio(mark, back) >= 4.5) return mark;
  for (const double toward : {0.2, 0.4, 0.6, 0.8}) {
    const QColor nearer = Blend(mark, text, toward);
    if (ContrastRatio(nearer, back) >= 4.5) return nearer;
  }
  return ContrastRatio(text, back) >= 4.5 ? text : FrameColorOn(text, back);
}

// The proxy owns the Fusion style and passes on to it what the overrides below do not handle.
CScreenLookStyle::CScreenLookStyle() : QProxyStyle(QStyleFactory::create("Fusion")) {}

void CScreenLookStyle::drawPrimitive(PrimitiveElement element, const QStyleOption* option, QPainter* painter,
                                     const QWidget* widget) const {
  // A case that returns replaces Fusion's drawing; one that breaks leaves the element to the base
  // call at the end.
  switch (element) {
    case PE_FrameLineEdit:
      DrawFieldFrame(painter, *option);
      return;
    case PE_IndicatorCheckBox:
      DrawIndicator(painter, *option, false);
      return;
    case PE_IndicatorRadioButton:
      DrawIndicator(painter, *option, true);
      return;
    case PE_FrameFocusRect: {
      // On a button face in the button's text colour, elsewhere in the frame colour.
      const bool onButton = qobject_cast<const QPushButton*>(widget) != nullptr;
      const QColor color = onButton ? option->palette.color(QPalette::ButtonText) : FrameColor(*option);
      DrawFrame(painter, option->rect, color, 2);
      return;
    }
    case PE_FrameGroupBox: {
      // A group's frame stands out from the background, as a field's does.
      DrawFrame(painter, option->rect, FrameColor(*option), 1);
      return;
    }
    case PE_Frame:
      if (IsFieldFrame(widget)) {
        const auto* frame = qstyleoption_cast<const QStyleOptionFrame*>(option);
        const int width = frame ? std::max(frame->lineWidth, 1) : 1;
        // At rest the frame is 1 pixel whatever its line width; only the focus brings out the full
        // width. A field must therefore have a line width above 1 for its focus to show here.
        DrawFrame(painter, option->rect, FrameColor(*option), (option->state & State_HasFocus) ? width : 1);
        return;
      }
      break;
    default:
      break;
  }
  QProxyStyle::drawPrimitive(element, option, painter, widget);
}

void CScreenLookStyle::drawControl(ControlElement element, const QStyleOption* option, QPainter* painter,
                                   const QWidget* widget) const {
  if (element == CE_ShapedFrame && IsFieldFrame(widget)) {
    if (const auto* frame = qstyleoption_cast<const QStyleOptionFrame*>(option);
        frame && frame->frameShape != QFrame::NoFrame) {
      // The same rule as for PE_Frame, with the focus width made up of both line widths. The shape
      // test above keeps a field set to NoFrame from getting a frame here.
      DrawFrame(painter, option->rect, FrameColor(*option), (option->state & State_HasFocus) ? frame->lineWidth + frame->midLineWidth : 1);
      return;
    }
  }
  if (element == CE_ComboBoxLabel) {
    if (const auto* combo = qstyleoption_cast<const QStyleOptionComboBox*>(option)) {
      // The option is const and belongs to the caller, so the palette is changed in a copy.
      QStyleOptionComboBox copy = *combo;
      AsField(copy.palette);
      painter->save();
      // The pen is set besides the palette, so the label gets the field's text colour whichever of
      // the two the base style draws with.
      painter->setPen(copy.palette.color((option->state & State_Enabled) ? QPalette::Active : QPalette::Disabled,
                                         QPalette::Text));
      QProxyStyle::drawControl(element, &copy, painter, widget);
      painter->restore();
      return;
    }
  }
  if (element == CE_MenuBarItem || element == CE_MenuBarEmptyArea) {
    // Menu-bar captions are drawn in the button text colour, which the
    // window's colours do not set: take the window's text colour.
    if (const auto* item = qstyleoption_cast<const QStyleOptionMenuItem*>(option)) {
      QStyleOptionMenuItem copy = *item;
      for (const auto group : {QPalette::Active, QPalette::Inactive})
        copy.palette.setColor(group, QPalette::ButtonText, copy.palette.color(group, QPalette::WindowText));
      // ReadableDisabled measured the disabled button text against the button colour. Here the
      // background is the window's, so the dimmed colour is worked out anew against that.
      copy.palette.setColor(QPalette::Disabled, QPalette::ButtonText,
                            DisabledColorOn(copy.palette.color(QPalette::Active, QPalette::WindowText),
                                            copy.palette.color(QPalette::Window)));
      QProxyStyle::drawControl(element, &copy, painter, widget);
      return;
    }
  }
  QProxyStyle::drawControl(element, option, painter, widget);
}

void CScreenLookStyle::drawComplexControl(ComplexControl control, const QStyleOptionComplex* option,
                                          QPainter* painter, const QWidget* widget) const {
  if (control == CC_ComboBox) {
    if (const auto* combo = qstyleoption_cast<const QStyleOptionComboBox*>(option)) {
      QStyleOptionComboBox copy = *combo;
      AsField(copy.palette);
      QProxyStyle::drawComplexControl(control, &copy, painter, widget);
      // Must follow the base call, which would otherwise paint over the frame.
      DrawFieldFrame(painter, copy);
      return;
    }
  }
  if (control == CC_ScrollBar) {
    // Fusion draws the whole bar first, then the groove and thumb are painted over it. A disabled
    // bar, or one without a valid thumb rectangle, stays as Fusion drew it.
    QProxyStyle::drawComplexControl(control, option, painter, widget);
    // The thumb in the frame colour, so that it stands out from the groove.
    // The groove in the window's colour, the thumb in the frame colour, so
    // that it stands out from the groove.
    const QRect thumb = subControlRect(CC_ScrollBar, option, SC_ScrollBarSlider, widget);
    if (thumb.isValid() && (option->state & State_Enabled)) {
      const QColor back = option->palette.color(QPalette::Window);
      const QColor frame = FrameColorOn(option->palette.color(QPalette::WindowText), back);
      painter->save();
      for (const SubControl page : {SC_ScrollBarAddPage, SC_ScrollBarSubPage})
        painter->fillRect(subControlRect(CC_ScrollBar, option, page, widget), back);
      // One pixel smaller on each side, which leaves a gap between the thumb and the bar's edges.
      painter->fillRect(thumb.adjusted(1, 1, -1, -1), frame);
      painter->restore();
    }
    return;
  }
  QProxyStyle::drawComplexControl(control, option, painter, widget);
  if (control == CC_SpinBox) DrawFieldFrame(painter, *option);
}

int CScreenLookStyle::pixelMetric(PixelMetric metric, const QStyleOption* option, const QWidget* widget) const {
  const int base = QProxyStyle::pixelMetric(metric, option, widget);
  switch (metric) {
    case PM_IndicatorWidth:
    case PM_IndicatorHeight:
    case PM_ExclusiveIndicatorWidth:
    case PM_ExclusiveIndicatorHeight: {
      // The font comes from the widget, else from the option, else from the application's default.
      const QFontMetrics metrics = widget ? widget->fontMetrics() : option ? option->fontMetrics : QFontMetrics(QFont());
      // Lets check boxes and radio buttons grow with the font and never fall below the base size:
      // an ascent of 30 asks for 24 pixels.
      return std::max(base, metrics.ascent() * 4 / 5);
    }
    default:
      return base;
  }
}

QIcon CScreenLookStyle::standardIcon(StandardPixmap icon, const QStyleOption* option, const QWidget* widget) const {
  // A null icon, so whatever asks the style for this button's picture gets none.
  if (icon == SP_TitleBarMenuButton) return QIcon();
  return QProxyStyle::standardIcon(icon, option, widget);
}

void CScreenLookStyle::polish(QPalette& palette) {
  // The base goes first, as it may change the colours that ReadableDisabled measures.
  QProxyStyle::polish(palette);
  ReadableDisabled(palette);
}

namespace {
// The file choosers' type column, which Qt's Japanese catalogue leaves in
// English.
class CFileTypeTranslator : public QTranslator {
 public:
  using QTranslator::QTranslator;
  // Without a loaded catalogue QTranslator calls itself empty, though this one answers from its
  // own table.
  bool isEmpty() const override { return false; }
  QString translate(const char* context, const char* source, const char*, int) const override {
    // A null string means "no translation here", and Qt then asks the next translator. An empty
    // but non-null string would be shown as the text.
    if (qstrcmp(context, "QAbstractFileIconProvider") != 0) return QString();
    static const char* const kTexts[][2] = {
        {"Folder", "フォルダー"}, {"File", "ファイル"}, {"%1 File", "%1 ファイル"}, {"Drive", "ドライブ"}};
    for (const auto& [english, japanese] : kTexts)
      if (qstrcmp(source, english) == 0) return QString::fromUtf8(japanese);
    return QString();
  }
};
}  // namespace

void InstallScreenLook() {
  auto* app = qobject_cast<QApplication*>(QCoreApplication::instance());
  // The mark sits on the application object, so a second call does nothing, while a new
  // QApplication in the same process is set up afresh. Without a QApplication nothing is
  // installed.
  if (!app || app->property("orloScreenLook").toBool()) return;
  app->setProperty("orloScreenLook", true);
  // The application takes ownership of the style. It is set before the palette is read, so that
  // the colours adjusted below are those in force under the new style.
  QApplication::setStyle(new CScreenLookStyle);
  QPalette palette = QApplication::palette();
  ReadableDisabled(palette);
  QApplication::setPalette(palette);
  QLocale::setDefault(QLocale(QLocale::Japanese, QLocale::Japan));
  // Owned by the application; they go with it.
  const QString folder = QLibraryInfo::path(QLibraryInfo::TranslationsPath);
  for (const char* catalogue : {"qtbase_ja"}) {
    auto* translator = new QTranslator(app);
    // Loading fails where Qt's Japanese catalogue is not installed; Qt's own texts then stay
    // untranslated and the unused translator is deleted.
    if (translator->load(QString::fromLatin1(catalogue), folder))
      QCoreApplication::installTranslator(translator);
    else
      delete translator;
  }
  // Installed last because Qt asks the newest translator first: these texts win over the
  // catalogue, and everything else falls through to it.
  QCoreApplication::installTranslator(new CFileTypeTranslator(app));
}
