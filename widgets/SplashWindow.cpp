/*
 * Builds the start-up window in one pass of its constructor: a picture or, failing that, a name
 * goes into the single label, then the window is coloured, sized, centred and shown. Centring must
 * follow adjustSize, since it uses the width and height set there.
 */
#include "SplashWindow.h"

#include "AppContext.h"
#include "ScreenSupport.h"
#include "WindowHelpers.h"

#include <QApplication>
#include <QPixmap>
#include <QScreen>
#include <QVBoxLayout>

CSplashWindow::CSplashWindow(QWidget* parent, const std::string& productName, const std::string& imagePath)
    : QDialog(parent, Qt::SplashScreen | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint), m_picture(this) {
  SetDlgCtrlID(&m_picture, kIdPicture);
  auto* layout = new QVBoxLayout(this);  // owned by the window
  layout->setContentsMargins(24, 24, 24, 24);
  layout->addWidget(&m_picture);
  m_picture.setAlignment(Qt::AlignCenter);
  const QPixmap image(QString::fromStdString(imagePath));
  // A path that does not load leaves a null pixmap and ends in the name, as an empty path does.
  if (!imagePath.empty() && !image.isNull()) {
    m_picture.setPixmap(image);
  } else {
    const std::string name = productName.empty() ? AppContext().ProductName() : productName;
    m_picture.setText(QString::fromStdString(name));
    m_picture.setFont(MakePointFont("MS UI Gothic", 24, true));
    m_picture.setMinimumSize(360, 160);
  }
  ApplyColors(this, kTextColor, kBackColor);
  adjustSize();
  const QWidget* over = parent ? parent->window() : nullptr;
  const QRect area = over ? over->geometry() : (screen() ? screen()->availableGeometry() : QRect());
  if (area.isValid()) move(area.center() - QPoint(width() / 2, height() / 2));
  show();
  // Paints at once instead of waiting for the event loop to run.
  repaint();
}
