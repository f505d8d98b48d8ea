// The handlers of the chart-table verbs. A family adds its verbs here as its
// tables come in, e.g. verbs.Add("PERSON.GETBYID", [&manager](CVerbContext& ctx) { ... });
// a verb that is not added is answered "OK 0000" with no body.
#include "DOV_SvrDataManager.h"

void RegisterChartTableVerbs(DOV_SvrDataManager& /*manager*/, CVerbTable& /*verbs*/) {}
