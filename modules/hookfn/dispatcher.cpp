// The dispatcher of script calls: checks the data object, finds the route of
// the id (ids 1..232 in one table, 917..922 in a second, the others singly)
// and returns the function's result unchanged.
#include <array>
#include <map>

#include "internal.h"

namespace {

struct RouteTables {
  std::array<hookfn::Route, 233> low{};     // ids 1..232
  std::array<hookfn::Route, 6> feedback{};  // ids 917..922 (920 has none)
  std::map<long, hookfn::Route> single;     // 905, 950, 951, 953, 954, 2049, 2051
};

const RouteTables& tables() {
  static const RouteTables t = [] {
    RouteTables r;
    for (const auto& e : hookfn::Routes()) {
      if (e.id >= 1 && e.id <= 232) r.low[static_cast<size_t>(e.id)] = e.route;
      else if (e.id >= 917 && e.id <= 922 && e.id != 920) r.feedback[static_cast<size_t>(e.id - 917)] = e.route;
      else if (e.id == 905 || e.id == 950 || e.id == 951 || e.id == 953 || e.id == 954 || e.id == 2049 || e.id == 2051)
        r.single[e.id] = e.route;
    }
    return r;
  }();
  return t;
}

hookfn::Route find(long id) {
  const RouteTables& t = tables();
  if (id >= 1 && id <= 232) return t.low[static_cast<size_t>(id)];
  if (id >= 917 && id <= 922) return t.feedback[static_cast<size_t>(id - 917)];
  auto it = t.single.find(id);
  return it == t.single.end() ? nullptr : it->second;
}

}  // namespace

extern "C" long FunktionsVerteiler(long id, unsigned long appl, HookRtInstance* inst, HookRtDataMWI* data,
                                   long* longs, double* doubles, SCString* strings) {
  if (!data || !data->QueryIsSubClass(2)) return 987;
  hookfn::Route route = find(id);
  if (!route) return 2;
  // A function works on the instance and the argument arrays; a call without
  // them is refused instead of reaching through a null pointer.
  if (!inst || !longs || !doubles || !strings) return RCKYR_DispatchArgPointer;
  return route(appl, *inst, *data, longs, doubles, strings);
}
