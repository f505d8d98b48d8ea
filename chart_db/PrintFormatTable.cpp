#include "PrintFormatTable.h"

#include <string>

int CPrintFormatTable::GetItems(int kind, std::vector<DataItemMap>& list) {
  list.clear();
  // The kind is a number we format ourselves, never text of the request.
  m_nError = Select("\"種類\"=" + std::to_string(kind), "\"順序\"", list);
  return m_nError;
}
