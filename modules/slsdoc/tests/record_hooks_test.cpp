// The hooks of the record routines and the less used record routines against
// a real company: the data-record identifier written before an insert, the
// serial-number reference read after a position or header read, the header
// extension read with every header, the "PRO" text, the record-36 routine,
// the article-number record and the dispo reads along indexes 8 and 9.
// Dictionaries with the optional fields are laid into the company's own
// dictionary folder.
#include <fstream>
#include <sstream>

#include "fixture.h"
#include "frame/fields.h"
#include "runlib/company.h"
#include "runlib/dd.h"

using namespace frame::fields;

using slsdoctest::Programm;

namespace {

// The shipped dictionary file of a record type, with `replace` lines swapped
// and `add` lines put in front of the first index line.
std::string Dictionary(const std::string& file, const std::vector<std::pair<std::string, std::string>>& replace,
                       const std::vector<std::string>& add) {
  std::ifstream in(rt::SourceRoot() / "data" / "dictionary" / file);
  std::string line, out;
  bool added = false;
  while (std::getline(in, line)) {
    for (const auto& [from, to] : replace)
      if (line == from) line = to;
    if (!added && line.rfind("index ", 0) == 0) {
      for (const auto& a : add) out += a + "\n";
      added = true;
    }
    out += line + "\n";
  }
  return out;
}

std::string Feld(const SCString& rec, long rt, long f) { return FieldTextClipped(rec, rt, f).str(); }

}  // namespace

class RecordHooks : public Programm {
 protected:
  // A company whose dictionary has the identifier fields (position 255 wide
  // enough for the whole identifier, 257 in position and order header) and
  // the header's serial-number reference (order header field 255).
  void NeuereFelder() {
    co.File("dictionary/047-position.dd",
            Dictionary("047-position.dd", {{"field 255 VERWEIS2 C10 label Verweis 2", "field 255 VERWEIS2 C40"}},
                       {"field 257 DATBESTID C40"}));
    co.File("dictionary/038-auftragskopf.dd",
            Dictionary("038-auftragskopf.dd", {}, {"field 255 SERIENNR C20", "field 257 DATBESTID C40"}));
    rt::dd::SetProcessDictionary(nullptr);
  }
  void TearDown() override {
    Programm::TearDown();
    rt::dd::SetProcessDictionary(nullptr);
  }
  SCSLSDOC& Beleg(const std::string& script = "") {
    SCSLSDOC& p = Start("435", script);
    p.PufferAnlegen();
    p.Belegbuchstabe = "K";
    p.KopfSatzart = rtype::AUFTRAGSKOPF;
    p.Tagesdatum = "240611";
    return p;
  }
};

// ---- DatBestIDSetzen ----

TEST_F(RecordHooks, DatBestIdOfPositionAndHeader) {
  NeuereFelder();
  co.Ini("ERP.INI", "[STKPST]\nPC897-DatBestID= X7 \n");
  SCSLSDOC& p = Beleg();
  rt::PinNow({2024, 6, 11, 9, 41, 27});
  SCString pos = erptest::Record(rtype::POSITION, {{9, "K"}, {10, "100"}, {11, "10"}, {12, "1"}});
  p.DatBestIDSetzen(pos, 1, rtype::POSITION);
  std::string schluessel = Feld(pos, rtype::POSITION, 9) + Feld(pos, rtype::POSITION, 10) +
                           Feld(pos, rtype::POSITION, 11) + Feld(pos, rtype::POSITION, 12);
  EXPECT_EQ(TrimBlanksRight(FieldText(pos, rtype::POSITION, 255)).str(), "X7" + schluessel + "20" + "240611" + "0941");

  SCString kopf = erptest::Record(rtype::AUFTRAGSKOPF, {{1, "100"}, {7, "AB"}});
  p.Tagesdatum = "990611";  // a working date of year 99 lies in the 20th century
  p.DatBestIDSetzen(kopf, 2, rtype::AUFTRAGSKOPF);
  EXPECT_EQ(TrimBlanksRight(FieldText(kopf, rtype::AUFTRAGSKOPF, 257)).str(),
            "X7" + Feld(kopf, rtype::AUFTRAGSKOPF, 7) + Feld(kopf, rtype::AUFTRAGSKOPF, 1) + "19" + "990611" + "0941");

  // The position insert writes it into the stored record.
  p.PosPuffer = erptest::Record(rtype::POSITION, {{9, "K"}, {10, "100"}, {11, "20"}, {12, "0"}});
  p.Tagesdatum = "240611";
  p.OpPosition = 5;
  p.PositionIO();
  ASSERT_EQ(p.DbStatus, dbs::kOk);
  auto gespeichert = recs.Find(rtype::POSITION, 1, {{9, "K"}, {10, "100"}, {11, "20"}, {12, "0"}});
  ASSERT_TRUE(gespeichert);
  EXPECT_NE(erptest::Records::Field(rtype::POSITION, *gespeichert, 255).find("X7K"), std::string::npos);
}

TEST_F(RecordHooks, DatBestIdNeedsBothFieldsOfTheDictionary) {
  // The shipped dictionary has no field 257: nothing is written, neither
  // into the position nor into the header.
  SCSLSDOC& p = Beleg();
  SCString pos = erptest::Record(rtype::POSITION, {{9, "K"}, {10, "100"}, {11, "10"}});
  SCString vorher = pos;
  p.DatBestIDSetzen(pos, 1, rtype::POSITION);
  EXPECT_EQ(pos, vorher);
  SCString kopf = erptest::Record(rtype::AUFTRAGSKOPF, {{1, "100"}});
  vorher = kopf;
  p.DatBestIDSetzen(kopf, 2, rtype::AUFTRAGSKOPF);
  EXPECT_EQ(kopf, vorher);
}

// ---- Verweissatz124Lesen ----

TEST_F(RecordHooks, SerialNumberReferenceOfTheEditedPosition) {
  recs.Rec(rtype::TEILESTAMM, {{3, "A-100"}, {4, "Achse"}});
  recs.Rec(rtype::SERIENNR, {{1, "SN-1"}, {70, "A-100"}});
  recs.Rec(rtype::SERIENNR, {{1, "SN-9"}, {70, "A-100"}});
  recs.Rec(rtype::POSITION, {{9, "K"}, {10, "100"}, {11, "10"}, {12, "0"}});
  SCSLSDOC& p = Beleg();
  p.KopfPuffer = erptest::Record(rtype::AUFTRAGSKOPF, {{1, "100"}});
  struct Fall {
    const char* verweis;  // position field 254 of the line being edited
    const char* satz;     // serial number read, "" blank buffer
    const char* teil;     // part read, "" blank buffer
  } faelle[] = {
      {"SN-1", "SN-1", "A-100"},
      {"SN-5", "", ""},  // status 10 on another serial number: blank
      {"SN-99", "", ""},  // nothing behind the key (32)
  };
  for (const Fall& f : faelle) {
    SCOPED_TRACE(f.verweis);
    p.PosSatz = erptest::Record(rtype::POSITION, {{254, f.verweis}});
    p.Verweis124Satz = "alt";
    p.Verweis124Teil = "alt";
    p.Verweissatz124Lesen(rtype::POSITION, 254, "P");
    EXPECT_EQ(TrimBlanksRight(FieldTextClipped(p.Verweis124Satz, rtype::SERIENNR, 1)).str(), f.satz);
    EXPECT_EQ(p.Verweis124Satz.GetLength(), SvcQueryRecordLen(rtype::SERIENNR));
    EXPECT_EQ(TrimBlanksRight(FieldTextClipped(p.Verweis124Teil, rtype::TEILESTAMM, 3)).str(), f.teil);
    EXPECT_EQ(p.Verweis124Teil.GetLength(), SvcQueryRecordLen(rtype::TEILESTAMM));
  }
  // A blank reference leaves both buffers as they were.
  p.PosSatz = BlankRecord(rtype::POSITION);
  p.Verweis124Satz = "alt";
  p.Verweis124Teil = "alt";
  p.Verweissatz124Lesen(rtype::POSITION, 254, "P");
  EXPECT_EQ(p.Verweis124Satz, "alt");
  EXPECT_EQ(p.Verweis124Teil, "alt");

  // PositionIO runs it after a read of the document's position, on the
  // edited line, and keeps its own status.
  p.PosSatz = erptest::Record(rtype::POSITION, {{11, "10"}, {254, "SN-1"}});
  p.PosPuffer = erptest::KeyRecord(rtype::POSITION, {{9, "K"}, {10, "100"}, {11, "10"}, {12, "0"}});
  p.IndexPosition = 1;
  p.OpPosition = 0;
  p.PositionIO();
  EXPECT_EQ(p.DbStatus, dbs::kOk);
  EXPECT_EQ(p.PositionFremd, 0);
  EXPECT_EQ(TrimBlanksRight(FieldTextClipped(p.Verweis124Satz, rtype::SERIENNR, 1)).str(), "SN-1");
  EXPECT_TRUE(Boxen().empty());
}

TEST_F(RecordHooks, HeaderReadKeepsTheHeaderReferenceOfOrdersOnly) {
  NeuereFelder();
  recs.Rec(rtype::SERIENNR, {{1, "SN-K"}, {70, "A-100"}});
  recs.Rec(rtype::AUFTRAGSKOPF, {{1, "100"}, {255, "SN-K"}});
  recs.Rec(rtype::ANGEBOTSKOPF, {{1, "100"}});
  SCSLSDOC& p = Beleg();
  p.BelegSchalter.SetDimension(0, 28);
  p.KopfPuffer = erptest::KeyRecord(rtype::AUFTRAGSKOPF, {{1, "100"}});
  p.IndexKopf = 1;
  p.OpKopf = 0;
  p.KopfIO();
  EXPECT_EQ(p.DbStatus, dbs::kOk);
  EXPECT_EQ(TrimBlanksRight(p.Verweis124Kopf).str(), "SN-K");
  EXPECT_EQ(TrimBlanksRight(FieldTextClipped(p.Verweis124Satz, rtype::SERIENNR, 1)).str(), "SN-K");
  // A quote header (49) does not run it.
  p.Verweis124Kopf = "alt";
  p.KopfSatzart = rtype::ANGEBOTSKOPF;
  p.KopfPuffer = erptest::KeyRecord(rtype::ANGEBOTSKOPF, {{1, "100"}});
  p.KopfIO();
  EXPECT_EQ(p.DbStatus, dbs::kOk);
  EXPECT_EQ(p.Verweis124Kopf, "alt");
}

// ---- KopfZusatzsatzLesen ----

TEST_F(RecordHooks, HeaderExtensionReadWithTheHeader) {
  recs.Rec(rtype::KOPFZUSATZ, {{1, "K1"}, {2, "Z-1"}, {3, "Zusatz eins"}});
  recs.Rec(rtype::AUFTRAGSKOPF, {{1, "100"}, {13, "K1"}, {93, "Z-1"}});
  recs.Rec(rtype::AUFTRAGSKOPF, {{1, "101"}, {13, "K1"}, {93, "Z-0"}});
  SCSLSDOC& p = Beleg();
  p.BelegSchalter.SetDimension(0, 28);
  auto text = [&] { return TrimBlanksRight(FieldTextClipped(p.KopfZusatzSatz, rtype::KOPFZUSATZ, 3)).str(); };

  // Switch 24 off: nothing is read, the buffer stays.
  p.KopfZusatzSatz = "alt";
  p.KopfZusatzsatzLesen(0);
  EXPECT_EQ(p.KopfZusatzSatz, "alt");

  p.BelegSchalter(24) = 1;
  // Art 0 blanks the buffer and reads with the key of KopfSatz.
  p.KopfSatz = erptest::Record(rtype::AUFTRAGSKOPF, {{1, "100"}, {13, "K1"}, {93, "Z-1"}});
  p.KopfZusatzsatzLesen(0);
  EXPECT_EQ(p.DbStatus, dbs::kOk);
  EXPECT_EQ(text(), "Zusatz eins");
  // A key without record: blank buffer, no message.
  p.KopfSatz = erptest::Record(rtype::AUFTRAGSKOPF, {{1, "101"}, {13, "K1"}, {93, "Z-0"}});
  p.KopfZusatzsatzLesen(1);
  EXPECT_EQ(p.KopfZusatzSatz, BlankRecord(rtype::KOPFZUSATZ));
  EXPECT_TRUE(Boxen().empty());

  // KopfIO reads it with every header it selects (9 then 2, from KopfPuffer)
  // and keeps its own status.
  p.KopfPuffer = erptest::KeyRecord(rtype::AUFTRAGSKOPF, {{1, "100"}});
  p.IndexKopf = 1;
  p.OpKopf = 0;
  p.KopfIO();
  EXPECT_EQ(p.DbStatus, dbs::kOk);
  EXPECT_EQ(text(), "Zusatz eins");
  p.KopfPuffer = erptest::KeyRecord(rtype::AUFTRAGSKOPF, {{1, "101"}});
  p.KopfIO();
  EXPECT_EQ(p.DbStatus, dbs::kOk);
  EXPECT_EQ(text(), "");
}

// ---- ProTextIO ----

TEST_F(RecordHooks, ProTextOfTheHeader) {
  SCSLSDOC& p = Beleg("box Q000100 1\n");
  p.KopfSatz = erptest::Record(rtype::AUFTRAGSKOPF, {{1, "100"}, {75, "PRJ-1"}});
  // A text record: kind, key and the given character in the fourth place of field 10.
  auto text = [&](const char* art, const char* schluessel, const char* zeichen) {
    SCString t = BlankRecord(rtype::TEXTE);
    PutField(t, rtype::TEXTE, 1, art);
    PutField(t, rtype::TEXTE, 2, schluessel);
    OverwriteAt(t, DDp(rtype::TEXTE, 10) + 3, zeichen);
    return recs.Raw(rtype::TEXTE, t.str());
  };
  struct Fall {
    const char* art;  // the text record stored (nullptr none)
    const char* schluessel;
    const char* zeichen;
    long status;
    long fehlt;
  } faelle[] = {
      {"PRO", "PRJ-1", "1", dbs::kOk, 0},
      {"PRO", "PRJ-1", "2", dbs::kNextDelivered, 1},  // another line of the same text
      {"PRO", "PRJ-2", "1", dbs::kNextDelivered, 1},  // another header's text
      {"PRX", "PRJ-1", "1", dbs::kNextDelivered, 1},
      {nullptr, "", "", dbs::kNotFound, 1},
  };
  for (const Fall& f : faelle) {
    SCOPED_TRACE(std::string(f.art ? f.art : "-") + f.schluessel + f.zeichen);
    DbsDeleteAll(h, rtype::TEXTE);
    if (f.art) text(f.art, f.schluessel, f.zeichen);
    p.OpProText = 1;
    p.IsnText = 0;
    p.ProTextIO();
    EXPECT_EQ(p.DbStatus, f.status);
    EXPECT_EQ(p.ProTextFehlt, f.fehlt);
    if (f.status != dbs::kNotFound) {
      EXPECT_NE(p.IsnText, 0);  // the select delivers into IsnText
    }
  }
  EXPECT_TRUE(Boxen().empty());

  // A lock that meets another application's lock: the text counts as
  // missing and the routine's answer is 0 after the lock question.
  DbsDeleteAll(h, rtype::TEXTE);
  unsigned long isn = text("PRO", "PRJ-1", "1");
  long andere = co.App("SLSDOC");
  SCString fremd = erptest::KeyRecord(rtype::TEXTE, {{1, "PRO"}, {2, "PRJ-1"}});
  ULONG fisn = 0;
  ASSERT_EQ(DbsSelect(andere, rtype::TEXTE, 1, 1, fremd, fisn), dbs::kNextDelivered);
  p.OpProText = 1;
  p.ProTextIO();
  ASSERT_EQ(p.IsnText, static_cast<long>(isn));
  p.SperreWarten = 1;
  p.OpProText = 2;
  p.Antwort = 5;
  p.ProTextIO();
  EXPECT_EQ(p.DbStatus, dbs::kForeignLock);
  EXPECT_EQ(p.ProTextFehlt, 1);
  EXPECT_EQ(p.Antwort, 0);
  ASSERT_EQ(Boxen().size(), 1u);  // asked once, not repeated
  DbsUnlock(andere, rtype::TEXTE, 0, 0);

  // Insert keeps the new ISN nowhere; delete of a gone record is no error.
  p.LetzteIsn = 77;
  p.IsnText = 12345;
  p.TextSatz = BlankRecord(rtype::TEXTE);
  PutField(p.TextSatz, rtype::TEXTE, 1, "PRO");
  PutField(p.TextSatz, rtype::TEXTE, 2, "PRJ-3");
  p.OpProText = 5;
  p.ProTextIO();
  EXPECT_EQ(p.DbStatus, dbs::kOk);
  EXPECT_EQ(p.LetzteIsn, 77);
  EXPECT_EQ(p.IsnText, 12345);
  p.OpProText = 3;
  p.ProTextIO();
  EXPECT_TRUE(p.DbStatus == dbs::kGone || p.DbStatus == 30 || p.DbStatus == dbs::kEndOfIndex) << p.DbStatus;
  EXPECT_EQ(Boxen().size(), 1u);
}

// ---- Datei36IO ----

TEST_F(RecordHooks, Datei36SelectsAndLocksAndAsksWhenHeld) {
  recs.Rec(rtype::DISPOINDEX, {{3, "2"}, {4, "A-100"}, {5, "001"}, {10, "K1"}});
  SCSLSDOC& p = Beleg("box Q000100 2\nbox Q000100 1\n");
  auto schluessel = [] { return erptest::KeyRecord(rtype::DISPOINDEX, {{3, "2"}, {4, "A-100"}, {5, "001"}}); };
  // index 2 is part, warehouse, kind: found, its ISN kept and the record locked
  p.Datei36Satz = schluessel();
  p.SperreWarten = 0;
  p.OpDatei36 = 1;
  p.Datei36IO();
  EXPECT_EQ(p.DbStatus, dbs::kOk);
  EXPECT_EQ(p.SperreWarten, 1);
  EXPECT_GT(p.IsnDatei36, 0);
  EXPECT_EQ(p.IsnDatei36, p.LetzteIsn);
  long andere = co.App("SLSDOC");
  long zustand = 0;
  DbsTestLockOnISN(andere, rtype::DISPOINDEX, static_cast<ULONG>(p.IsnDatei36), zustand);
  EXPECT_NE(zustand, 0);
  DbsUnlock(h, rtype::DISPOINDEX, 0, 0);

  // Not there: 10 or 32 return without a message.
  p.Datei36Satz = erptest::KeyRecord(rtype::DISPOINDEX, {{3, "2"}, {4, "Z-999"}});
  p.Datei36IO();
  EXPECT_EQ(p.DbStatus, dbs::kNotFound);
  EXPECT_TRUE(Boxen().empty());

  // Held by another application: the lock question; "retry" (2) selects again,
  // then the user gives up.
  SCString fremd = schluessel();
  ULONG fisn = 0;
  ASSERT_EQ(DbsSelect(andere, rtype::DISPOINDEX, 1, 2, fremd, fisn), dbs::kOk);
  p.Datei36Satz = schluessel();
  p.Antwort = 0;
  p.Datei36IO();
  EXPECT_EQ(Boxen().size(), 2u);
  EXPECT_EQ(p.DbStatus, dbs::kForeignLock);
  EXPECT_EQ(p.Antwort, -2);
  DbsUnlock(andere, rtype::DISPOINDEX, 0, 0);

  // Delete by IsnDatei36; a second delete finds it gone without a message.
  p.OpDatei36 = 4;
  p.Datei36IO();
  EXPECT_EQ(p.DbStatus, dbs::kOk);
  p.Datei36IO();
  EXPECT_TRUE(p.DbStatus == dbs::kGone || p.DbStatus == 30) << p.DbStatus;
  EXPECT_EQ(Boxen().size(), 2u);
  EXPECT_EQ(recs.Count(rtype::DISPOINDEX), 0);
}

// ---- Satz196Lesen ----

TEST_F(RecordHooks, ArticleNumberCountsOnlyWithItsOwnKeyAndNotDeleted) {
  recs.Rec(rtype::ARTIKELNR, {{1, "A"}, {2, "4711"}, {3, "A-100"}});
  recs.Rec(rtype::ARTIKELNR, {{1, "D"}, {2, "4712"}, {3, "B-200"}});
  SCSLSDOC& p = Beleg();
  struct Fall {
    const char* nummer;
    const char* status1;  // field 1 of the search key
    long op;              // select mode (1 also locks)
    long status;
    const char* teil;     // part of the record delivered
  } faelle[] = {
      {"4711", "A", 0, dbs::kOk, "A-100"},
      {"4711", " ", 1, dbs::kNextDelivered, "A-100"},  // only an exact find counts
      {"4712", "D", 0, dbs::kNextDelivered, "B-200"},  // deleted: not found
      {"4710", " ", 0, dbs::kNextDelivered, "A-100"},  // the next record carries another number
      {"4799", " ", 0, dbs::kNotFound, ""},
  };
  for (const Fall& f : faelle) {
    SCOPED_TRACE(std::string(f.nummer) + " " + std::to_string(f.op));
    p.Arbeitssatz = erptest::KeyRecord(rtype::ARTIKELNR, {{1, f.status1}, {2, f.nummer}});
    p.OpSatz196 = f.op;
    p.Satz196Lesen();
    EXPECT_EQ(p.DbStatus, f.status);
    if (*f.teil) {
      EXPECT_EQ(TrimBlanksRight(FieldTextClipped(p.Arbeitssatz, rtype::ARTIKELNR, 3)).str(), f.teil);
    }
  }
  EXPECT_TRUE(Boxen().empty());
}

// ---- DispoIO along indexes 8 and 9 ----

TEST_F(RecordHooks, DispoReadsAlongIndexesEightAndNine) {
  // Index 8 by part and date, index 9 by part, warehouse and date, as the
  // availability totals read them; the company's dictionary states them so
  // that the test does not rest on the shipped key parts.
  co.File("dictionary/023-disposatz.dd",
          Dictionary("023-disposatz.dd", {{"index 8 8 7 31", "index 8 7 31"}, {"index 9 9 31 7", "index 9 7 8 31"}},
                     {}));
  rt::dd::SetProcessDictionary(nullptr);
  auto dispo = [&](const char* teil, const char* nr, const char* lager, const char* datum) {
    recs.Rec(rtype::DISPOSATZ, {{7, teil}, {8, lager}, {9, "K"}, {11, nr}, {12, "10"}, {31, datum}, {40, "0"}});
  };
  dispo("A-100", "1", "002", "20260401");
  dispo("A-100", "2", "001", "20260501");
  dispo("A-100", "3", "001", "20260301");
  dispo("B-200", "4", "001", "20260101");
  SCSLSDOC& p = Beleg();
  // Select with `erst`, then fetch with `weiter` while the status is 0 or 10;
  // the document numbers in the order read.
  auto lesen = [&](const char* teil, const char* lager, long erst, long weiter) {
    std::string folge;
    p.DispoPuffer = erptest::KeyRecord(rtype::DISPOSATZ, {{7, teil}, {8, lager}});
    p.OpDispo = erst;
    p.DispoIO();
    while (p.DbStatus == dbs::kOk || p.DbStatus == dbs::kNextDelivered) {
      folge += TrimBlanks(FieldTextClipped(p.DispoPuffer, rtype::DISPOSATZ, 11)).str();
      p.OpDispo = weiter;
      p.DispoIO();
    }
    return folge;
  };
  // The fetches stay inside the key range of the select (18 past it) and
  // stop at the end of the index (17); neither is an error.
  EXPECT_EQ(lesen("A-100", "", 7, 8), "312");  // index 8: the part by date
  EXPECT_EQ(p.DbStatus, dbs::kOutsideRange);
  EXPECT_EQ(lesen("B-200", "", 7, 8), "4");
  EXPECT_EQ(p.DbStatus, dbs::kEndOfIndex);
  EXPECT_EQ(lesen("A-100", "001", 9, 10), "32");  // index 9: part and warehouse by date
  EXPECT_EQ(p.DbStatus, dbs::kOutsideRange);
  EXPECT_EQ(lesen("A-100", "002", 9, 10), "1");
  EXPECT_EQ(lesen("Z", "", 9, 10), "");  // nothing at or after the key
  EXPECT_EQ(p.DbStatus, dbs::kNotFound);
  EXPECT_TRUE(Boxen().empty());
}
