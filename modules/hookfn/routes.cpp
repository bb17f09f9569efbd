// The routes of the script functions: the topic files' route tables listed
// in one place, and the rows that share another row's procedure. A row of
// the function table without a route (FSTrueckMit1stemLetztemAG, id 189;
// id 920 has no row) or whose function is not built yet returns 2.
#include <vector>

#include "internal.h"

namespace hookfn {

namespace {

// Rows whose script function is the procedure of another row: ids 918 and
// 919 share one procedure, as do 950 and 951. The first name takes the
// route of the second.
struct SharedProcedure {
  const char* name;
  const char* procedureOf;
};
constexpr SharedProcedure kSharedProcedures[] = {
    {"LME_PC919", "LME_PC918"},
    {"LME_PC951", "LME_PC950"},
};

Route ownRoute(std::string_view name) {
  for (const RouteEntry& e : Routes())
    if (name == e.name) return e.route;
  return nullptr;
}

}  // namespace

std::span<const RouteEntry> Routes() {
  static const std::vector<RouteEntry> all = [] {
    std::vector<RouteEntry> v;
    for (std::span<const RouteEntry> table :
         {AssignmentRoutes(), BatchNumberRoutes(), BatchRecordRoutes(), BatchStateRoutes(), BatchStockRoutes(),
          BatchStructureRoutes(), BomExplosionRoutes(), FeedbackRoutes(), MovementReaderRoutes(), MovingPriceRoutes(),
          NumberRangeRoutes(), OrderQuantityRoutes(), PartStockRoutes(),
          PlaceRecordRoutes(), PostalRoutes(), PostingCodeRoutes(), PostingInitRoutes(), PostingRecordRoutes(), PurchOrderRoutes(), PurchPostingRoutes(), PurchaseStatisticsRoutes(),
          PutawayRoutes(), ReconciliationRoutes(), SalesDocRecordRoutes(), SalesHeaderRoutes(),
          SalesPositionRoutes(), SalesPriceRoutes(), StatisticsRoutes(), StockCheckRoutes(), StoragePlaceRoutes(),
          TurnoverRoutes(), UtilityRoutes(), WithdrawalMarkRoutes(), WithdrawalMasterRoutes(),
          WithdrawalRoutes()})
      v.insert(v.end(), table.begin(), table.end());
    return v;
  }();
  return all;
}

Route RouteOf(std::string_view name) {
  if (Route r = ownRoute(name)) return r;
  for (const SharedProcedure& s : kSharedProcedures)
    if (name == s.name) return ownRoute(s.procedureOf);
  return nullptr;
}

}  // namespace hookfn
