// Everything HOOKFN exports to modules: include this one header to call the
// business functions directly.
#pragma once
#include "hookfn/hookfn.h"

#include "hookfn/batch_stock.h"
#include "hookfn/bom_explosion.h"
#include "hookfn/number_ranges.h"
#include "hookfn/part_stock.h"
#include "hookfn/postal.h"
#include "hookfn/production.h"
#include "hookfn/purch_order.h"
#include "hookfn/purch_postings.h"
#include "hookfn/reconciliation.h"
#include "hookfn/sales_docs.h"
#include "hookfn/sales_prices.h"
#include "hookfn/sales_stats.h"
#include "hookfn/site_values.h"
#include "hookfn/statistics.h"
#include "hookfn/storage_places.h"
