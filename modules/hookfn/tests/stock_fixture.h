// Test fixture of the part-stock, storage-place and strategy functions: the
// statistics fixture (company, script instance with named buffers, data
// object, globals) plus one part in warehouse 001 with its storage places,
// place stock and batches, and helpers to read them back.
#pragma once
#include <string>

#include "frame/fields.h"
#include "hookfn/part_stock.h"
#include "hookfn/storage_places.h"
#include "stats_fixture.h"

namespace stocktest {

using frame::fields::Number;

class StockTest : public statstest::StatsTest {
 public:
  void SetUp() override {
    StatsTest::SetUp();
    SetGlobal("GV_mwi", "1       1");  // negative stock locked (same first character as GV_abfrtab)
    SetGlobal("GV_abfrtab", "1J");
    SetGlobal("GV_termin", "20260320");
    data.TextA[29] = "20260320";
    data.TextA[30] = "TST";
    data.TextB[6] = "FR";
    tc.Ini("ERP.INI", "[CONDITION]\nFR=0\nQS=1\n");
  }

  // A storage place of warehouse 001: occupancy, capacity, used quantity.
  void Place(const std::string& place, const std::string& occupancy = "1", const std::string& cap = "0",
             const std::string& used = "0", const erptest::FieldValues& more = {}) {
    erptest::FieldValues v = {{1, "001"}, {2, place}, {5, "Attr-" + place}, {11, occupancy},
                              {16, cap},  {18, used},  {21, "RE"},         {22, "K1"}};
    v.insert(v.end(), more.begin(), more.end());
    recs.Rec(84, v);
  }
  // Place stock of part at a place of warehouse 001.
  unsigned long PlaceStock(const std::string& place, const std::string& batch, const std::string& qty,
                           const std::string& part = "A-100", const std::string& state = "FR") {
    return recs.Rec(85, {{1, state}, {3, "001"}, {4, place}, {5, part}, {6, batch}, {7, qty}, {9, "0"}});
  }
  unsigned long Batch(const std::string& batch, const std::string& sort, const std::string& expiry = "99991231",
                      const std::string& wh = "001", const std::string& part = "A-100") {
    return recs.Rec(88, {{1, " "}, {2, part}, {3, wh}, {4, batch}, {6, sort}, {7, "10"}, {16, expiry}});
  }
  void Settings(const erptest::FieldValues& more = {}) {
    erptest::FieldValues v = {{1, "A-100"}, {2, "1"}, {8, "1"}, {10, "RE"}, {11, "K1"}};
    v.insert(v.end(), more.begin(), more.end());
    recs.Rec(87, v);
  }
  void PartStock(const std::string& wh, const std::string& qty, const std::string& status = " ",
                 const std::string& master = "") {
    recs.Rec(24, {{1, status}, {3, "A-100"}, {4, wh}, {8, qty}, {52, master}});
  }
  std::optional<std::string> PlaceRec(const std::string& place) { return recs.Find(84, 1, {{1, "001"}, {2, place}}); }
};

}  // namespace stocktest
