// The dispatcher of script calls: checks the data object, finds the route of
// the id (the route of its row in the function table, looked up by the
// function's name once for all rows) and returns the function's result
// unchanged.
#include <cstring>
#include <string_view>
#include <unordered_map>

#include "internal.h"

hookfn::Route hookfn::RouteForId(long id) {
  static const std::unordered_map<long, Route> byId = [] {
    std::unordered_map<long, Route> m;
    for (unsigned long i = 0; i < kRefFunctionCount; ++i) {
      const _REFFUNCTION& f = kRefFunctions[i];
      std::string_view name(f.szName, strnlen(f.szName, sizeof f.szName));
      if (Route r = RouteOf(name)) m.emplace(static_cast<long>(f.ulId), r);
    }
    return m;
  }();
  auto it = byId.find(id);
  return it == byId.end() ? nullptr : it->second;
}

extern "C" long FunktionsVerteiler(long id, unsigned long appl, HookRtInstance* inst, HookRtDataMWI* data,
                                   long* longs, double* doubles, SCString* strings) {
  if (!data || !data->QueryIsSubClass(2)) return 987;
  hookfn::Route route = hookfn::RouteForId(id);
  if (!route) return 2;
  // A function works on the instance and the argument arrays; a call without
  // them is refused instead of reaching through a null pointer.
  if (!inst || !longs || !doubles || !strings) return RCKYR_DispatchArgPointer;
  return route(appl, *inst, *data, longs, doubles, strings);
}
