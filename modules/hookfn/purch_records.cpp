// Plain number texts for log lines and error parameters.
#include <cmath>
#include <cstdio>

#include "purch_records.h"

namespace hookfn::purch {

std::string NumberText(double v) {
  char buf[64];
  if (std::isfinite(v) && v == std::floor(v) && std::fabs(v) < 1e15)
    std::snprintf(buf, sizeof buf, "%.0f", v);
  else
    std::snprintf(buf, sizeof buf, "%.10g", v);
  return buf;
}

}  // namespace hookfn::purch
