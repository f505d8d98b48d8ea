// A program's windows name its desktop entry and carry the entry's icon from
// where the packages install it.
#include "DesktopIdentity.h"

#include "ScreenTestSupport.h"
#include "TestSupport.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QGuiApplication>
#include <QIcon>

#include <filesystem>

namespace fs = std::filesystem;

namespace {

TEST(DesktopIdentity, WindowsNameTheProgramsEntryAndCarryItsInstalledIcon) {
  if (!screentest::HaveWidgets()) GTEST_SKIP() << "no widget application";
  const QString name = QCoreApplication::applicationName();
  const QStringList paths = QIcon::themeSearchPaths();
  const QString theme = QIcon::themeName();

  // The icon theme as the packages leave it (the theme's index from the
  // package they depend on for it).
  const std::string icons = testsupport::makeTempDir("icons") + "/icons";
  fs::create_directories(icons + "/hicolor/scalable/apps");
  testsupport::writeFile(icons + "/hicolor/index.theme",
                         "[Icon Theme]\nName=Hicolor\nDirectories=scalable/apps\n\n"
                         "[scalable/apps]\nSize=64\nMinSize=1\nMaxSize=512\nType=Scalable\n");
  fs::copy_file(testsupport::sourceDir() + "/data/desktop/orlo-lirka4.svg",
                icons + "/hicolor/scalable/apps/orlo-lirka4.svg");
  QIcon::setThemeSearchPaths({QString::fromStdString(icons)});
  QIcon::setThemeName("hicolor");
  QCoreApplication::setApplicationName("Lirka4");

  SetDesktopIdentity();
  EXPECT_EQ(DesktopEntryName(), "orlo-lirka4");
  EXPECT_EQ(QGuiApplication::desktopFileName(), "orlo-lirka4");
  EXPECT_FALSE(QGuiApplication::windowIcon().pixmap(32, 32).isNull()) << "the installed icon was not read";

  QGuiApplication::setWindowIcon(QIcon());
  QGuiApplication::setDesktopFileName(QString());
  QCoreApplication::setApplicationName(name);
  QIcon::setThemeSearchPaths(paths);
  QIcon::setThemeName(theme);
}

}  // namespace
