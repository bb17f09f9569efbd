// Inside HOOKFN: the script-function table and the routes of the dispatcher.
#pragma once
#include <vector>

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
struct RouteEntry {
  long id;
  Route route;
};
// The routes of every function that exists; an id without an entry has no
// route and its calls return 2. Each topic file registers the routes of its
// own functions with a static RouteRegistrar:
//   static const hookfn::RouteRegistrar kRoutes({{162, &KA_AB_AbgleichRoute}, ...});
std::vector<RouteEntry> Routes();
struct RouteRegistrar {
  RouteRegistrar(std::initializer_list<RouteEntry> entries);
};

}  // namespace hookfn
