// HookRtDataVKA: the script data object of the delivery-transfer, delivery
// revision and material-handling hooks (data type 4): a HookRtDataMWI built
// with 7201 plus a list of records, six texts, a number and a long. Every
// slot keeps its value between runs of a script.
#pragma once
#include "hookrt/classes.h"

// One node of the data object's list.
struct HookRtDataVKAKnoten {
  // An empty node.
  HookRtDataVKAKnoten() = default;
  // From an input record: the six texts, the two longs and the successor;
  // the number is the leading decimal number of the fifth text (0 when none).
  HookRtDataVKAKnoten(const SCString (&texte)[6], long l1, long l2, HookRtDataVKAKnoten* weiter);
  SCString Text[6];
  double Zahl = 0.0;
  long Lang1 = 0, Lang2 = 0;
  HookRtDataVKAKnoten* Naechster = nullptr;
};

class HookRtDataVKA : public HookRtDataMWI {
 public:
  HookRtDataVKA();
  // Copies duplicate the list, so no two objects share (and free) a node.
  HookRtDataVKA(const HookRtDataVKA& o);
  HookRtDataVKA& operator=(const HookRtDataVKA& o);
  ~HookRtDataVKA() override;
  unsigned long QueryKyrDataType() override { return 4; }
  // True for 0 (HookRtData), 2 (HookRtDataMWI) and 4.
  bool QueryIsSubClass(unsigned long type) override;

  // Appends a node at the end of the list; the object owns it.
  void Anhaengen(HookRtDataVKAKnoten* knoten);
  // Number of nodes in the list.
  long Knotenzahl() const;

  HookRtDataVKAKnoten* Liste = nullptr;
  SCString VkaText[6];
  double VkaZahl = 0.0;
  long VkaLang = 0;

 private:
  void Freigeben();
  static HookRtDataVKAKnoten* Kopiere(const HookRtDataVKAKnoten* kopf);
};
