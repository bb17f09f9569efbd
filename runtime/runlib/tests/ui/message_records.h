// Test helper of the ui tests: message catalogue records (record type 2).
#pragma once
#include <gtest/gtest.h>

#include <string>

#include "runlib/dbs.h"

// Stores the catalogue text of a message key in appl's company.
inline void AddMessage(long appl, const std::string& key, const std::string& text) {
  std::string rec(96, ' ');
  rec.replace(0, key.size(), key);
  rec.replace(7, text.size(), text);
  SCString r(rec);
  ULONG isn = 0;
  ASSERT_EQ(DbsInsert(appl, 2, r, isn), 0u);
}
