// Shows template lines in a list control: the name with the ID as the
// line's data, one line selected.
#pragma once

#include "SelectTemplateModel.h"

#include <vector>

class CZvVListCtrl;

void FillTemplateList(CZvVListCtrl& list, const std::vector<TemplateLine>& lines, int select);
