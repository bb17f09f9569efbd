// Record routines against a real company: found, not found, next record,
// locks held by another application, writes over a foreign lock, and the
// routines' own checks.
#include "fixture.h"
#include "frame/fields.h"

using namespace frame::fields;

using slsdoctest::Programm;

class Records : public Programm {
 protected:
  SCSLSDOC& Teile(const std::string& script = "") {
    recs.Rec(rtype::TEILESTAMM, {{3, "A-100"}, {4, "Achse"}});
    recs.Rec(rtype::TEILESTAMM, {{3, "B-200"}, {4, "Buchse"}});
    SCSLSDOC& p = Start("435", script);
    p.TeilSatz = BlankRecord(rtype::TEILESTAMM);
    return p;
  }
  // Another SLSDOC run selects part A-100 with a lock; returns that run's
  // handle and fills the record read and its ISN.
  long AndereSperrtTeil(SCString& buf, ULONG& isn) {
    long andere = co.App("SLSDOC");
    buf = BlankRecord(rtype::TEILESTAMM);
    PutField(buf, rtype::TEILESTAMM, 3, "A-100");
    isn = 0;
    EXPECT_EQ(DbsSelect(andere, rtype::TEILESTAMM, 1, 1, buf, isn), dbs::kOk);
    return andere;
  }
  static SCString Teil(SCSLSDOC& p) {
    SCString t = FieldTextClipped(p.TeilSatz, rtype::TEILESTAMM, 3);
    return t.TrimRight();
  }
};

TEST_F(Records, TeilIOFoundNotFoundAndNext) {
  SCSLSDOC& p = Teile();
  PutField(p.TeilSatz, rtype::TEILESTAMM, 3, "A-100");
  p.OpTeil = 0;
  p.TeilIO();
  EXPECT_EQ(p.DbStatus, dbs::kOk);
  EXPECT_EQ(Teil(p), "A-100");
  EXPECT_GT(p.LetzteIsn, 0);
  long isnA = p.LetzteIsn;

  // next record in index order
  p.OpTeil = 7;
  p.TeilIO();
  EXPECT_EQ(Teil(p), "B-200");
  EXPECT_NE(p.LetzteIsn, isnA);
  p.OpTeil = 7;
  p.TeilIO();
  EXPECT_EQ(p.DbStatus, dbs::kEndOfIndex);

  // not found: the next record is delivered (10), none after the key (32);
  // neither shows anything
  p.TeilSatz = BlankRecord(rtype::TEILESTAMM);
  PutField(p.TeilSatz, rtype::TEILESTAMM, 3, "AB");
  p.OpTeil = 0;
  p.TeilIO();
  EXPECT_EQ(p.DbStatus, dbs::kNextDelivered);
  PutField(p.TeilSatz, rtype::TEILESTAMM, 3, "Z");
  p.TeilIO();
  EXPECT_EQ(p.DbStatus, dbs::kNotFound);
  EXPECT_TRUE(Boxen().empty());
}

TEST_F(Records, TeilIOUpdateWithoutIsnMakesNoCall) {
  SCSLSDOC& p = Teile();
  p.IsnTeil = 0;
  p.OpTeil = 4;
  p.Antwort = 0;
  p.DbStatus = 99;
  p.TeilIO();
  EXPECT_EQ(p.Antwort, -2);
  EXPECT_EQ(p.DbStatus, 99);
}

TEST_F(Records, LockedByAnotherApplicationAsksAndRetries) {
  SCSLSDOC& p = Teile("box Q000100 2\nbox Q000100 1\n");
  // another application holds the part
  SCString buf;
  ULONG isn = 0;
  long andere = AndereSperrtTeil(buf, isn);
  ASSERT_FALSE(HasFailure());

  PutField(p.TeilSatz, rtype::TEILESTAMM, 3, "A-100");
  p.SperreWarten = 1;
  p.OpTeil = 1;  // select and lock
  p.TeilIO();
  // answered "retry" once: the select ran again and met the lock again;
  // then the user gave up
  auto boxen = Boxen();
  ASSERT_EQ(boxen.size(), 2u);
  EXPECT_EQ(boxen[0].data.at("key"), "Q000100");
  EXPECT_EQ(boxen[1].data.at("key"), "Q000100");
  EXPECT_EQ(p.DbStatus, dbs::kForeignLock);
  EXPECT_EQ(p.Antwort, -2);

  // once the other application lets go, the retry gets the record
  co.company().ClearCapture();
  rt::SetInputScript(h, "box Q000100 2\n");
  DbsUnlock(andere, rtype::TEILESTAMM, 0, 0);
  p.Antwort = 0;
  p.TeilIO();
  EXPECT_EQ(p.DbStatus, dbs::kOk);
  EXPECT_TRUE(Boxen().empty());
  long state = 0;
  DbsTestLockOnISN(andere, rtype::TEILESTAMM, static_cast<ULONG>(p.LetzteIsn), state);
  EXPECT_NE(state, 0);  // now held by SLSDOC
}

TEST_F(Records, WriteOverForeignLock) {
  SCSLSDOC& p = Teile("box Q000100 1\n");
  SCString buf;
  ULONG isn = 0;
  AndereSperrtTeil(buf, isn);
  ASSERT_FALSE(HasFailure());

  p.TeilSatz = buf;
  PutField(p.TeilSatz, rtype::TEILESTAMM, 4, "geaendert");
  p.IsnTeil = static_cast<long>(isn);
  p.OpTeil = 4;
  p.SperreWarten = 0;
  p.Antwort = 0;
  p.TeilIO();
  // refused, no box, a failure for the caller
  EXPECT_EQ(p.DbStatus, dbs::kForeignLock);
  EXPECT_EQ(p.Antwort, -2);
  EXPECT_TRUE(Boxen().empty());
  auto teil = recs.Find(rtype::TEILESTAMM, 1, {{3, "A-100"}});
  ASSERT_TRUE(teil);
  EXPECT_EQ(erptest::Records::Field(rtype::TEILESTAMM, *teil, 4), "Achse");

  // with waiting the lock question is asked; updates are not repeated
  p.SperreWarten = 1;
  p.TeilIO();
  ASSERT_EQ(Boxen().size(), 1u);
  EXPECT_EQ(p.Antwort, -2);
}

TEST_F(Records, EinheitUmrechnungIOEqualUnitsMakeNoCall) {
  SCSLSDOC& p = Start();
  p.EinheitSatz = BlankRecord(rtype::EINHEITUMR);
  PutField(p.EinheitSatz, rtype::EINHEITUMR, 1, "kg");
  PutField(p.EinheitSatz, rtype::EINHEITUMR, 2, "KG");
  p.DbStatus = 77;
  p.EinheitUmrechnungIO();
  EXPECT_EQ(p.EinheitenVerschieden, 0);
  EXPECT_EQ(p.DbStatus, 77);
  EXPECT_EQ(FieldTextClipped(p.EinheitSatz, rtype::EINHEITUMR, 1), SCString("KG    "));

  recs.Rec(rtype::EINHEITUMR, {{1, "ST"}, {2, "KG"}, {4, "2.5"}});
  p.EinheitSatz = BlankRecord(rtype::EINHEITUMR);
  PutField(p.EinheitSatz, rtype::EINHEITUMR, 1, "st");
  PutField(p.EinheitSatz, rtype::EINHEITUMR, 2, "kg");
  p.OpEinheit = 0;
  p.EinheitUmrechnungIO();
  EXPECT_EQ(p.EinheitenVerschieden, 1);
  EXPECT_EQ(p.DbStatus, dbs::kOk);
}

class Positionen : public Programm {
 protected:
  SCSLSDOC& Beleg() {
    recs.Rec(rtype::AUFTRAGSKOPF, {{1, "100"}, {13, "K1"}});
    recs.Rec(rtype::POSITION, {{9, "K"}, {10, "100"}, {11, "10"}, {12, "0"}, {1, "K"}, {13, "A-100"}});
    recs.Rec(rtype::POSITION, {{9, "K"}, {10, "100"}, {11, "20"}, {12, "0"}, {1, "K"}, {13, "B-200"}});
    recs.Rec(rtype::POSITION, {{9, "K"}, {10, "101"}, {11, "10"}, {12, "0"}, {1, "K"}, {13, "C-300"}});
    SCSLSDOC& p = Start("435");
    p.PufferAnlegen();
    p.Belegbuchstabe = "K";
    p.KopfPuffer = erptest::Record(rtype::AUFTRAGSKOPF, {{1, "100"}});
    p.KopfSatz = p.KopfPuffer;
    return p;
  }
  // Looks up position number `nr` of the document like the main dialog does.
  long Lesen(SCSLSDOC& p, const std::string& nr) {
    p.PosSatz = BlankRecord(rtype::POSITION);
    PutField(
        p.PosSatz, rtype::POSITION, 11,
        erptest::Record(rtype::POSITION, {{11, nr}}).substr(DDp(rtype::POSITION, 11) - 1, DDl(rtype::POSITION, 11)));
    p.RestKennungen = "K" + std::string(127, ' ');
    p.ZeilentypIndex = 1;
    p.Antwort = 0;
    p.PositionLesen();
    return p.PositionStatus;
  }
};

TEST_F(Positionen, PositionLesenExistingOtherNumberAndBehindTheLast) {
  SCSLSDOC& p = Beleg();
  EXPECT_EQ(Lesen(p, "10"), 0);
  EXPECT_EQ(Lesen(p, "20"), 0);
  EXPECT_EQ(Lesen(p, "15"), 1);  // the nearest record of the document has another number
  EXPECT_EQ(Lesen(p, "30"), 2);  // behind the last position: another document follows
  EXPECT_TRUE(Boxen().empty());
}

TEST_F(Positionen, PositionIOOfAnotherDocumentIsForeign) {
  SCSLSDOC& p = Beleg();
  p.PosPuffer = BlankRecord(rtype::POSITION);
  PutField(p.PosPuffer, rtype::POSITION, 9, "K");
  PutField(p.PosPuffer, rtype::POSITION, 10, FieldTextClipped(p.KopfPuffer, rtype::AUFTRAGSKOPF, 1));
  p.PosSatz = p.PosPuffer;
  p.IndexPosition = 1;
  p.OpPosition = 0;
  p.PositionIO();
  EXPECT_EQ(p.DbStatus, dbs::kNextDelivered);
  EXPECT_EQ(p.PositionFremd, 1);  // first position of the document, other number
  p.OpPosition = 7;
  p.PositionIO();  // 20
  EXPECT_EQ(p.PositionFremd, 1);
  p.OpPosition = 7;
  p.PositionIO();  // document 101
  EXPECT_EQ(p.PositionFremd, 2);
  p.OpPosition = 7;
  p.PositionIO();
  EXPECT_EQ(p.DbStatus, dbs::kEndOfIndex);
  EXPECT_EQ(p.PositionFremd, 2);
}

TEST_F(Positionen, KopfIOInsertRereadsTheNewHeader) {
  SCSLSDOC& p = Beleg();
  p.KopfSatzart = rtype::AUFTRAGSKOPF;
  p.BelegSchalter.SetDimension(0, 28);
  p.KopfPuffer = erptest::Record(rtype::AUFTRAGSKOPF, {{1, "200"}, {13, "K2"}});
  p.OpKopf = 5;
  p.Antwort = 0;
  p.KopfIO();
  EXPECT_EQ(p.DbStatus, dbs::kOk);
  EXPECT_EQ(p.OpKopf, 2);
  auto kopf = recs.Find(rtype::AUFTRAGSKOPF, 1, {{1, "200"}});
  ASSERT_TRUE(kopf);
  EXPECT_EQ(std::string(p.KopfPuffer.str()), *kopf);
  ULONG isn = 0;
  SCString key = erptest::KeyRecord(rtype::AUFTRAGSKOPF, {{1, "200"}});
  DbsSelect(h, rtype::AUFTRAGSKOPF, 0, 1, key, isn);
  EXPECT_EQ(p.LetzteIsn, static_cast<long>(isn));
  // the reread locked the new header for this application
  long state = 0;
  DbsTestLockOnISN(co.App("SLSDOC"), rtype::AUFTRAGSKOPF, isn, state);
  EXPECT_NE(state, 0);
}

TEST_F(Records, KonditionLesenStopsAtTheFirstOtherKey) {
  recs.Rec(rtype::VKKONDITION, {{1, "X"}, {3, "A"}, {4, "B"}, {5, "1"}, {6, "1"}, {7, "1"}});
  recs.Rec(rtype::VKKONDITION, {{3, "A"}, {4, "B"}, {5, "1"}, {6, "1"}, {7, "2"}});
  SCSLSDOC& p = Start();
  p.KondSatz = erptest::KeyRecord(rtype::VKKONDITION, {{3, "A"}, {4, "B"}, {5, "1"}, {6, "1"}, {7, "1"}});
  p.OpKondition = 0;
  p.IndexKondition = 1;
  p.KonditionLesen(0);
  EXPECT_EQ(p.DbStatus, dbs::kOk);
  EXPECT_EQ(FieldTextClipped(p.KondSatz, rtype::VKKONDITION, 1), SCString("X"));
  // only blank field 1: the first record is passed over and the next one
  // carries another key field 7
  p.KondSatz = erptest::KeyRecord(rtype::VKKONDITION, {{3, "A"}, {4, "B"}, {5, "1"}, {6, "1"}, {7, "1"}});
  p.KonditionLesen(1);
  EXPECT_EQ(p.DbStatus, dbs::kNextDelivered);
}

TEST_F(Records, Satz199LesenWithoutRecordIsNotFound) {
  SCSLSDOC& p = Start();
  p.Arbeitssatz = erptest::KeyRecord(rtype::SCHLUESSELDEF, {{2, "DEF"}});
  p.OpSatz199 = 0;
  p.Satz199Lesen();
  EXPECT_EQ(p.DbStatus, dbs::kNotFound);  // nothing after the key: not "found"
  recs.Rec(rtype::SCHLUESSELDEF, {{2, "DEF"}});
  p.Arbeitssatz = erptest::KeyRecord(rtype::SCHLUESSELDEF, {{2, "DEF"}});
  p.Satz199Lesen();
  EXPECT_EQ(p.DbStatus, dbs::kOk);
  p.OpSatz199 = 2;
  p.Satz199Lesen();
  EXPECT_EQ(p.DbStatus, dbs::kEndOfIndex);
}
