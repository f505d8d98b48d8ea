// The context of a program with screens: boxes no handler answers are real
// message boxes, modal dialogs run their own loop, and the wait cursor is the
// application's override cursor.
#include "ScreenAppContext.h"

#include "MessageBoxService.h"
#include "ScreenTestSupport.h"

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QDialog>
#include <QMessageBox>
#include <QTimer>

namespace {

// Presses the given button of the message box once it is open; gives up
// after two seconds, when the box is closed without a button.
void PressWhenShown(QMessageBox::StandardButton button) {
  auto* timer = new QTimer;
  timer->setInterval(10);
  auto tries = std::make_shared<int>(0);
  QObject::connect(timer, &QTimer::timeout, [timer, button, tries] {
    auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
    if (box) {
      if (QAbstractButton* b = box->button(button)) {
        b->click();
        timer->deleteLater();
        return;
      }
    }
    if (++*tries > 200) {
      if (box) box->close();
      timer->deleteLater();
    }
  });
  timer->start();
}

}  // namespace

TEST(ScreenAppContext, BoxesAndDialogsAreShownForReal) {
  if (!screentest::HaveWidgets()) GTEST_SKIP() << "no widget application in this test program";
  CScreenAppContext context;
  PressWhenShown(QMessageBox::No);
  EXPECT_EQ(context.MessageBoxes().Show(nullptr, "消しますか？", "確認", mb::kYesNoCancel), IDNO);

  QDialog dialog;
  QTimer::singleShot(0, &dialog, [&dialog] { dialog.done(7); });
  QTimer::singleShot(2000, &dialog, [&dialog] { dialog.done(-1); });
  EXPECT_EQ(context.MessageBoxes().RunModal(dialog), 7) << "the dialog's own loop gives its result";
}

TEST(ScreenAppContext, WaitCursorFromEachBeginToItsEnd) {
  if (!screentest::HaveWidgets()) GTEST_SKIP() << "no widget application in this test program";
  CScreenAppContext context;
  ASSERT_EQ(QGuiApplication::overrideCursor(), nullptr);
  context.BeginWaitCursor();
  context.BeginWaitCursor();
  ASSERT_NE(QGuiApplication::overrideCursor(), nullptr);
  EXPECT_EQ(QGuiApplication::overrideCursor()->shape(), Qt::WaitCursor);
  context.EndWaitCursor();
  EXPECT_NE(QGuiApplication::overrideCursor(), nullptr) << "one Begin is still open";
  context.EndWaitCursor();
  EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
  context.EndWaitCursor();
  EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr) << "an End without a Begin changes nothing";
}
