// HookRtDataVKA: construction, copies with their own list, destruction of the
// list nodes (see data_vka.h).
#include "hooks/data_vka.h"

#include "runlib/b2c.h"

HookRtDataVKAKnoten::HookRtDataVKAKnoten(const SCString (&texte)[6], long l1, long l2,
                                         HookRtDataVKAKnoten* weiter)
    : Lang1(l1), Lang2(l2), Naechster(weiter) {
  for (int i = 0; i < 6; ++i) Text[i] = texte[i];
  Zahl = _iSCB2C::VAL(Text[4]);
}

HookRtDataVKA::HookRtDataVKA() : HookRtDataMWI(7201) {}

HookRtDataVKA::HookRtDataVKA(const HookRtDataVKA& o) : HookRtDataMWI(o) {
  Liste = Kopiere(o.Liste);
  for (int i = 0; i < 6; ++i) VkaText[i] = o.VkaText[i];
  VkaZahl = o.VkaZahl;
  VkaLang = o.VkaLang;
}

HookRtDataVKA& HookRtDataVKA::operator=(const HookRtDataVKA& o) {
  if (this == &o) return *this;
  HookRtDataMWI::operator=(o);
  HookRtDataVKAKnoten* neu = Kopiere(o.Liste);
  Freigeben();
  Liste = neu;
  for (int i = 0; i < 6; ++i) VkaText[i] = o.VkaText[i];
  VkaZahl = o.VkaZahl;
  VkaLang = o.VkaLang;
  return *this;
}

HookRtDataVKA::~HookRtDataVKA() { Freigeben(); }

bool HookRtDataVKA::QueryIsSubClass(unsigned long type) { return type == 0 || type == 2 || type == 4; }

void HookRtDataVKA::Anhaengen(HookRtDataVKAKnoten* knoten) {
  if (!knoten) return;
  knoten->Naechster = nullptr;
  if (!Liste) {
    Liste = knoten;
    return;
  }
  HookRtDataVKAKnoten* k = Liste;
  while (k->Naechster) k = k->Naechster;
  k->Naechster = knoten;
}

long HookRtDataVKA::Knotenzahl() const {
  long n = 0;
  for (const HookRtDataVKAKnoten* k = Liste; k; k = k->Naechster) ++n;
  return n;
}

void HookRtDataVKA::Freigeben() {
  HookRtDataVKAKnoten* k = Liste;
  while (k) {
    HookRtDataVKAKnoten* weiter = k->Naechster;
    delete k;
    k = weiter;
  }
  Liste = nullptr;
}

HookRtDataVKAKnoten* HookRtDataVKA::Kopiere(const HookRtDataVKAKnoten* kopf) {
  HookRtDataVKAKnoten* erster = nullptr;
  HookRtDataVKAKnoten** ende = &erster;
  for (const HookRtDataVKAKnoten* k = kopf; k; k = k->Naechster) {
    auto* n = new HookRtDataVKAKnoten(*k);
    n->Naechster = nullptr;
    *ende = n;
    ende = &n->Naechster;
  }
  return erster;
}
