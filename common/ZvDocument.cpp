#include "ZvDocument.h"

#include <algorithm>

void CZvDocument::AddView(CZvView* view) {
  if (view && std::find(m_views.begin(), m_views.end(), view) == m_views.end()) m_views.push_back(view);
}

void CZvDocument::RemoveView(CZvView* view) { std::erase(m_views, view); }

void CZvDocument::UpdateAllViews(CZvView* sender, int hint, const HintPayload& payload) {
  // A copy, because a view may add or remove views while it is told.
  const std::vector<CZvView*> round = m_views;
  for (CZvView* view : round) {
    if (view == sender) continue;
    if (std::find(m_views.begin(), m_views.end(), view) == m_views.end()) continue;
    view->OnUpdate(sender, hint, payload);
  }
}
