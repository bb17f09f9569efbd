// The proposal of a free address number for header field 32: one past the
// customer's highest number, the first gap when the highest possible number
// is in use, 1 for a customer without addresses, and the customer whose
// addresses are the last of the file.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "fixture.h"
#include "frame/fields.h"

using namespace frame::fields;

namespace {

class Adressnummer : public slsdoctest::Programm {};

TEST_F(Adressnummer, ProposalPerCustomer) {
  struct Fall {
    const char* kunde;
    std::vector<const char*> nummern;
    const char* vorschlag;
  } faelle[] = {
      {"K1", {}, "1"},
      {"K2", {"00001", "00002", "00005"}, "6"},
      {"K3", {"00001", "00002", "00005", "99999"}, "3"},
      {"K5", {"00002", "3"}, "4"},
  };
  for (const auto& f : faelle)
    for (const char* n : f.nummern) recs.Rec(rtype::ADRESSE, {{3, f.kunde}, {4, n}});
  // A customer after the others, so that a select behind its highest number
  // reaches the end of the file.
  recs.Rec(rtype::ADRESSE, {{3, "K9"}, {4, "00007"}});
  SCSLSDOC& p = Start();
  p.KopfSatzart = rtype::AUFTRAGSKOPF;
  for (const auto& f : faelle) {
    SCOPED_TRACE(f.kunde);
    p.KopfSatz = BlankRecord(rtype::AUFTRAGSKOPF);
    PutField(p.KopfSatz, rtype::AUFTRAGSKOPF, 31, f.kunde);
    p.AdressnummerVorschlagen();
    EXPECT_EQ(TrimBlanks(FieldTextIfDefined(p.KopfSatz, rtype::AUFTRAGSKOPF, 32)), SCString(f.vorschlag));
    EXPECT_EQ(p.AdressFeld, 31);
  }
  p.KopfSatz = BlankRecord(rtype::AUFTRAGSKOPF);
  PutField(p.KopfSatz, rtype::AUFTRAGSKOPF, 31, "K9");
  p.AdressnummerVorschlagen();
  EXPECT_EQ(TrimBlanks(FieldTextIfDefined(p.KopfSatz, rtype::AUFTRAGSKOPF, 32)), SCString("8"));
}

}  // namespace
