#pragma once
// Whether the category totals in Tot_Pga follow the expense lines. One flag for the whole
// library: true at load, set true by a successful re-aggregation, set false by every insert,
// edit, post or delete of an expense line. It keeps its value across calls of the host.

namespace scholing {

bool& TotalsUpToDate();

}  // namespace scholing
