// The start-up window: the product's picture on black, without a task-bar
// button, shown modeless from construction until its owner destroys it.
#pragma once

#include <QDialog>
#include <QLabel>

#include <string>

class CSplashWindow : public QDialog {
 public:
  static constexpr unsigned kTemplateId = 203;
  static constexpr int kIdPicture = 1325;
  static constexpr unsigned kBackColor = 0x000000;
  static constexpr unsigned kTextColor = 0xFFFFFF;

  // Shows the window at once, centred on the parent (or the screen); the
  // picture is the product name when no image is given.
  explicit CSplashWindow(QWidget* parent = nullptr, const std::string& productName = std::string(),
                         const std::string& imagePath = std::string());

  QLabel m_picture;
};
