/*
 * Empties the list before inserting each line at its vector index, and ignores a selection index
 * outside the rows, such as -1.
 */
#include "TemplateLineList.h"

#include "ZvVListCtrl.h"

void FillTemplateList(CZvVListCtrl& list, const std::vector<TemplateLine>& lines, int select) {
  list.DeleteAllItems();
  for (std::size_t i = 0; i < lines.size(); ++i) {
    list.InsertItem(static_cast<int>(i), lines[i].name);
    list.SetItemData(static_cast<int>(i), lines[i].id);
  }
  if (select >= 0 && select < list.GetItemCount()) list.setCurrentItem(list.topLevelItem(select));
}
