// Both panes of the help viewer paint white text on black in "ＭＳ 明朝" at
// 12 points, whatever the suite's colour settings say.
#pragma once

#include "ScreenSupport.h"

#include <QFont>
#include <QWidget>

inline void ApplyPaneLook(QWidget* pane) {
  constexpr int kWhite = 0xFFFFFF;
  constexpr int kBlack = 0x000000;
  constexpr int kPoints = 12;
  pane->setFont(MakePointFont("ＭＳ 明朝", kPoints));
  ApplyColors(pane, kWhite, kBlack);
}
