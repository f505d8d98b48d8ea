// Keeps child windows attached to the right and bottom edges of a resizable
// parent: each registered child moves with an edge (mode 1) or stretches to
// it (mode 2), keeping its margin, never behind a minimum parent size.
#pragma once

#include <QPointer>

#include <vector>

class QWidget;

class CZvAnchorLayout {
 public:
  static constexpr int kLeave = 0;
  static constexpr int kMove = 1;
  static constexpr int kStretch = 2;

  CZvAnchorLayout() = default;
  explicit CZvAnchorLayout(QWidget* parent) : m_pParent(parent) {}

  void SetParentWnd(QWidget* parent) { m_pParent = parent; }
  void SetMinimumSize(int width, int height);
  // A child added twice is moved once per entry.
  void AddAnchor(QWidget* child, int horzMode, int rightMargin, int vertMode, int bottomMargin);
  // Lays out every child; the parent calls it when it is resized.
  void RepositionControls();

 private:
  struct _Part {
    QPointer<QWidget> child;
    int horzMode = 0;
    int vertMode = 0;
    int rightMargin = 0;
    int bottomMargin = 0;
  };
  QPointer<QWidget> m_pParent;
  std::vector<_Part> m_parts;
  int m_minWidth = 0;
  int m_minHeight = 0;
};
