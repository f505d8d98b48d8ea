/*
 * Moves or stretches registered children against the parent's right and bottom edges, taking its
 * current size or the set minimum, whichever is larger. QPointer holds the widgets, so a deleted
 * one is passed over.
 */
#include "ZvAnchorLayout.h"

#include <QWidget>

#include <algorithm>

void CZvAnchorLayout::SetMinimumSize(int width, int height) {
  m_minWidth = width;
  m_minHeight = height;
}

void CZvAnchorLayout::AddAnchor(QWidget* child, int horzMode, int rightMargin, int vertMode, int bottomMargin) {
  m_parts.push_back(_Part{child, horzMode, vertMode, rightMargin, bottomMargin});
}

void CZvAnchorLayout::RepositionControls() {
  if (!m_pParent) return;
  const QRect client = m_pParent->rect();
  const int right = std::max(client.left() + client.width(), m_minWidth);
  const int bottom = std::max(client.top() + client.height(), m_minHeight);
  for (const _Part& part : m_parts) {
    if (!part.child) continue;
    QRect r = part.child->geometry();
    // QRect's right is its last pixel, hence the extra 1: width 400 and margin 10 give 389,
    // leaving pixels 390 to 399 free.
    if (part.horzMode == kMove) r.moveRight(right - part.rightMargin - 1);
    else if (part.horzMode == kStretch) r.setRight(right - part.rightMargin - 1);
    if (part.vertMode == kMove) r.moveBottom(bottom - part.bottomMargin - 1);
    else if (part.vertMode == kStretch) r.setBottom(bottom - part.bottomMargin - 1);
    part.child->setGeometry(r);
  }
  m_pParent->update();
}
