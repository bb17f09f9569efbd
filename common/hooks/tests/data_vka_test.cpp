// The delivery-transfer hook data object HookRtDataVKA: its type answers,
// the number of a node, and copies that own their list (freed once each; the
// sanitizer build catches a double free).
#include <gtest/gtest.h>

#include <memory>

#include "hooks/data_vka.h"

namespace {

HookRtDataVKAKnoten* Knoten(const char* fuenfter) {
  SCString t[6] = {"a", "b", "c", "d", fuenfter, "f"};
  return new HookRtDataVKAKnoten(t, 1, 2, nullptr);
}

TEST(HookRtDataVKA, TypeAnswersAndStartValues) {
  HookRtDataVKA d;
  HookRtDataMWI m(7201);
  EXPECT_EQ(d.QueryKyrDataType(), 4u);
  EXPECT_EQ(m.QueryKyrDataType(), 2u);
  const bool erwartet[] = {true, false, true, false, true, false};
  for (unsigned long t = 0; t < 6; ++t) EXPECT_EQ(d.QueryIsSubClass(t), erwartet[t]) << t;
  EXPECT_EQ(d.DataVersion, 7201u);
  EXPECT_EQ(d.Liste, nullptr);
  EXPECT_EQ(d.VkaZahl, 0.0);
  EXPECT_EQ(d.VkaLang, 0);
  for (const SCString& s : d.VkaText) EXPECT_TRUE(s.IsEmpty());
}

TEST(HookRtDataVKA, NodeNumberIsTheLeadingNumberOfTheFifthText) {
  std::unique_ptr<HookRtDataVKAKnoten> a(Knoten("12.5 kg")), b(Knoten("kein"));
  EXPECT_DOUBLE_EQ(a->Zahl, 12.5);
  EXPECT_DOUBLE_EQ(b->Zahl, 0.0);
  EXPECT_EQ(a->Lang1, 1);
  EXPECT_EQ(a->Lang2, 2);
}

TEST(HookRtDataVKA, CopiesDuplicateTheList) {
  auto* d = new HookRtDataVKA;
  d->Anhaengen(Knoten("1"));
  d->Anhaengen(Knoten("2"));
  d->Anhaengen(Knoten("3"));
  d->VkaText[2] = "x";
  d->VkaZahl = 4.5;
  HookRtDataVKA kopie(*d);
  HookRtDataVKA zuweisung;
  zuweisung.Anhaengen(Knoten("9"));
  zuweisung = *d;
  EXPECT_EQ(kopie.Knotenzahl(), 3);
  EXPECT_EQ(zuweisung.Knotenzahl(), 3);
  EXPECT_NE(kopie.Liste, d->Liste);
  EXPECT_NE(zuweisung.Liste, d->Liste);
  EXPECT_DOUBLE_EQ(kopie.Liste->Naechster->Naechster->Zahl, 3.0);
  EXPECT_EQ(kopie.VkaText[2].str(), "x");
  EXPECT_DOUBLE_EQ(zuweisung.VkaZahl, 4.5);
  delete d;  // the copies keep their own nodes
  EXPECT_DOUBLE_EQ(kopie.Liste->Zahl, 1.0);
  EXPECT_EQ(zuweisung.Knotenzahl(), 3);
}

}  // namespace
