// Everything HOOKFN exports to modules: include this one header to call the
// business functions directly.
#pragma once
#include "hookfn.h"

#include "bom_explosion.h"
#include "number_ranges.h"
#include "postal.h"
#include "production.h"
#include "purch_order.h"
#include "purch_postings.h"
#include "reconciliation.h"
#include "sales_docs.h"
#include "sales_prices.h"
#include "sales_stats.h"
#include "site_values.h"
#include "statistics.h"
