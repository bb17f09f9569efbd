// The routes of the dispatcher, collected from the topic files' registrars.
// Ids 918 and 919 share one procedure, as do 950 and 951; id 189 and id 920
// have none.
#include <mutex>

#include "internal.h"

namespace hookfn {

namespace {
std::vector<RouteEntry>& registered() {
  static std::vector<RouteEntry> routes;
  return routes;
}
}  // namespace

RouteRegistrar::RouteRegistrar(std::initializer_list<RouteEntry> entries) {
  registered().insert(registered().end(), entries.begin(), entries.end());
}

std::vector<RouteEntry> Routes() { return registered(); }

}  // namespace hookfn
