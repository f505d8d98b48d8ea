// What the verb families of the chart server share: reading the order and
// ID-list arguments, the ID-list body, and the registration of each family.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "DOV_SvrDataManager.h"
#include "VerbTable.h"

// The order argument: token i, followed by one space and token i + 1 when
// the request has it. The tables accept only a column with ASC or DESC.
std::string OrderArgument(const CVerbContext& ctx, std::size_t i);
// A comma-separated list of numbers (an empty piece is 0).
std::vector<int> NumberListArgument(const std::string& token);
// [4-byte count][4-byte IDs], the archive image of a list of integers.
std::string BodyIdList(const std::vector<int>& ids);

void RegisterPersonVerbs(DOV_SvrDataManager& manager, CVerbTable& verbs);
void RegisterChartVerbs(DOV_SvrDataManager& manager, CVerbTable& verbs);
void RegisterTemplateVerbs(DOV_SvrDataManager& manager, CVerbTable& verbs);
void RegisterClinicVerbs(DOV_SvrDataManager& manager, CVerbTable& verbs);
void RegisterSearchVerbs(DOV_SvrDataManager& manager, CVerbTable& verbs);
