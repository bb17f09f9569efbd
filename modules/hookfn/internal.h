// Inside HOOKFN: the script-function table, the routes of the dispatcher and
// the route tables the topic files offer.
#pragma once
#include <span>
#include <string_view>

#include "hookfn/hookfn.h"

namespace hookfn {

extern _REFFUNCTION kRefFunctions[];
extern const unsigned long kRefFunctionCount;

// A route unpacks the script's arguments for one function: the k-th long,
// double and text parameter of the function's row are longs[k], doubles[k]
// and strings[k]; by-reference parameters are handed over as the array
// elements themselves.
using Route = long (*)(unsigned long appl, HookRtInstance& inst, HookRtDataMWI& data, long* longs, double* doubles,
                       SCString* strings);
// The route of one script function, named as the function's row of
// kRefFunctions is (the row gives its id). Routes are named <Function>Route.
struct RouteEntry {
  const char* name;
  Route route;
};

// The route tables of the topic files; routes.cpp lists them all.
std::span<const RouteEntry> AssignmentRoutes();
std::span<const RouteEntry> BatchNumberRoutes();
std::span<const RouteEntry> BatchRecordRoutes();
std::span<const RouteEntry> BatchStateRoutes();
std::span<const RouteEntry> BatchStockRoutes();
std::span<const RouteEntry> BatchStructureRoutes();
std::span<const RouteEntry> BomExplosionRoutes();
std::span<const RouteEntry> FeedbackRoutes();
std::span<const RouteEntry> MovementReaderRoutes();
std::span<const RouteEntry> MovingPriceRoutes();
std::span<const RouteEntry> NumberRangeRoutes();
std::span<const RouteEntry> OrderQuantityRoutes();
std::span<const RouteEntry> PartStockRoutes();
std::span<const RouteEntry> PlaceRecordRoutes();
std::span<const RouteEntry> PostalRoutes();
std::span<const RouteEntry> PostingInitRoutes();
std::span<const RouteEntry> PutawayRoutes();
std::span<const RouteEntry> PostingCodeRoutes();
std::span<const RouteEntry> PostingRecordRoutes();
std::span<const RouteEntry> PurchOrderRoutes();
std::span<const RouteEntry> PurchPostingRoutes();
std::span<const RouteEntry> PurchaseStatisticsRoutes();
std::span<const RouteEntry> ReconciliationRoutes();
std::span<const RouteEntry> SalesDocRecordRoutes();
std::span<const RouteEntry> SalesHeaderRoutes();
std::span<const RouteEntry> SalesPositionRoutes();
std::span<const RouteEntry> SalesPriceRoutes();
std::span<const RouteEntry> StatisticsRoutes();
std::span<const RouteEntry> StockCheckRoutes();
std::span<const RouteEntry> StoragePlaceRoutes();
std::span<const RouteEntry> TurnoverRoutes();
std::span<const RouteEntry> UtilityRoutes();
std::span<const RouteEntry> WithdrawalMarkRoutes();
std::span<const RouteEntry> WithdrawalMasterRoutes();
std::span<const RouteEntry> WithdrawalRoutes();

// Every route of the library: the topic tables one after the other.
ERP_EXPORT std::span<const RouteEntry> Routes();
// The route of the script function of this name, or of the function whose
// procedure it shares; null when it has none (its calls return 2).
ERP_EXPORT Route RouteOf(std::string_view name);
// The route the dispatcher takes for a script id (its row's route, looked up
// once for the whole table); null for an id without one.
ERP_EXPORT Route RouteForId(long id);

}  // namespace hookfn
