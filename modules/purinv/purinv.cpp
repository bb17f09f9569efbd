// Entry function, program object and the set-up steps of go that the whole
// module relies on: the buffer table of the field access, the global
// bindings, the sizing of the position tables and the registration of the
// record buffers with the mask runtime.
#include "purinv.h"

#include <string>

#include "frame/fields.h"
#include "frame/subframe.h"
#include "purchasing/purchasing.h"
#include "runlib/dd.h"
#include "runlib/pgi.h"

namespace ff = frame::fields;

SCPURINV::SCPURINV() {
  listen = {&STL_GAB, &STL_RAB, &STL_REM, &STL_GAL, &STL_RAL, &TXR_K, &TXR_P};
  frame::ProgramConstructed(this);
}

SCPURINV::~SCPURINV() { frame::ProgramDestroyed(this); }

SCString* SCPURINV::Puffer(long nr) {
  switch (nr) {
    case 125: return &b125;
    case 1125: return &b1125;
    case -125: return &bM125;
    case 128: return &b128;
    case 1128: return &b1128;
    case 10128: return &b10128;
    case 11128: return &b11128;
    case -128: return &bM128;
    case 129: return &b129;
    case 1129: return &b1129;
    case -129: return &bM129;
    case 139: return &b139;
    case -139: return &bM139;
    case 140: return &b140;
    case 1140: return &b1140;
    case 2140: return &b2140;
    case -140: return &bM140;
    case -2140: return &bM2140;
    case 1100: return &b1100;
    case 100: return &b100;
    case 101: return &b101;
    case 44: return &b44;
    case 114: return &b114;
    case -22: return &bM22;
    case -107: return &bM107;
    case 6: return &b6;
    case 22: return &b22;
    case 23: return &b23;
    case 24: return &b24;
    case 25: return &b25;
    case 27: return &b27;
    case 61: return &b61;
    case 65: return &b65;
    case 84: return &b84;
    case 86: return &b86;
    case 88: return &b88;
    case 104: return &b104;
    case 106: return &b106;
    case 107: return &b107;
    case 110: return &b110;
    case 116: return &b116;
    case 117: return &b117;
    case 138: return &b138;
    case 255: return &dd255satz;
    default: return nullptr;
  }
}

SCString SCPURINV::FeldFormat(double wert, long satzart, long feld) {
  return EKA_Format(ApplHandle(), wert, 1, static_cast<unsigned long>(satzart), static_cast<unsigned long>(feld));
}

void SCPURINV::GlobaleBinden() { BindStandardGlobals(ApplHandle()); }

long SCPURINV::tabellenGroessen() {
  struct Groesse {
    GridRtBase* tab;
    const char* name;
    long spalten;
  };
  const Groesse groessen[] = {
      {&STLfld_GAB, "STLfld_GAB", 6}, {&STLfld_RAB, "STLfld_RAB", 6}, {&STLfld_GAL, "STLfld_GAL", 6},
      {&STLfld_RAL, "STLfld_RAL", 6}, {&STLfld_REM, "STLfld_REM", 6}, {&STLfld_ANZ, "STLfld_ANZ", 6},
      {&STLfld_VER, "STLfld_VER", 6}, {&STLfld_SUMM, "STLfld_SUMM", 6}, {&STLfld_ZuAbA, "STLfld_ZuAbA", 6},
      {&STLfld_ZuAbP, "STLfld_ZuAbP", 6}, {&STL_GAB, "STL_GAB", 5}, {&STL_RAB, "STL_RAB", 2},
      {&STL_GAL, "STL_GAL", 5}, {&STL_RAL, "STL_RAL", 2}, {&STL_REM, "STL_REM", 2},
      {&STL_ZuAbP, "STL_ZuAbP", 2}, {&BP, "BP", 9}, {&RE, "RE", 8}, {&BST, "BST", 6}, {&UPDA, "UPDA", 4},
      {&D129, "D129", 5}, {&TXR_K, "TXR_K", 3}, {&TXR_P, "TXR_P", 3}, {&acpbZUST_P, "acpbZUST_P", 3},
      {&ANZ, "ANZ", 5}, {&ANZb, "ANZb", 1}, {&Vb128B, "Vb128B", 4}, {&Vb140A, "Vb140A", 4},
      {&MuSt, "MultiSteuer", 34}, {&FIBU, "FIBU", 4}};
  // Column widths: BP column 1 two elements; RE column 1 five, column 3 two;
  // D129 column 0 five; ANZ column 0 five, column 2 two; ANZb column 0 two.
  struct Breite {
    GridRtBase* tab;
    long spalte, elemente;
    const char* detail;
  };
  const Breite breiten[] = {{&BP, 1, 2, "BP,set_column_size"},      {&RE, 1, 5, "RE,set_column_size1"},
                            {&RE, 3, 2, "RE,set_column_size3"},     {&D129, 0, 5, "D129,set_column_size"},
                            {&ANZ, 0, 5, "ANZ,set_column_size0"},   {&ANZ, 2, 2, "ANZ,set_column_size2"},
                            {&ANZb, 0, 2, "ANZb,set_column_size0"}};
  for (const auto& g : groessen) {
    if (g.tab->set_column_count(g.spalten) != 0) {
      Spur("go:", SCString(g.name) + ",set_column_count");
      return 1;
    }
  }
  for (const auto& b : breiten) {
    if (b.tab->set_column_size(b.spalte, b.elemente) != 1) {
      Spur("go:", b.detail);
      return 1;
    }
  }
  listen = {&STL_GAB, &STL_RAB, &STL_REM, &STL_GAL, &STL_RAL, &TXR_K, &TXR_P};
  return 0;
}

void SCPURINV::pufferAnmelden() {
  const long a = ApplHandle();
  struct Anmeldung {
    long nr;
    SCString* puffer;
  };
  const Anmeldung liste[] = {
      {1, &b1},         {6, &b6},         {22, &b22},       {23, &b23},       {24, &b24},       {25, &b25},
      {27, &b27},       {35, &b35},       {40, &b40},       {44, &b44},       {61, &b61},       {100, &b100},
      {1100, &b1100},   {101, &b101},     {104, &b104},     {106, &b106},     {10699, &b106},   {107, &b107},
      {110, &b110},     {114, &b114},     {11401, &b11401}, {11402, &b11402}, {116, &b116},     {117, &b117},
      {125, &b125},     {1125, &b1125},   {10125, &b10125}, {11125, &b11125}, {128, &b128},     {1128, &b1128},
      {10128, &b10128}, {11128, &b11128}, {129, &b129},     {1129, &b1129},   {10129, &b10129}, {11129, &b11129},
      {138, &b138},     {139, &b139},     {140, &b140},     {1140, &b1140},   {10140, &b10140}, {11140, &b11140},
      {2140, &b2140},   {252, &b252},     {255, &dd255satz}, {256, &b256},    {257, &b257},     {258, &b258},
      {259, &b259},     {260, &b260},     {1260, &b1260},   {10260, &b10260}, {11260, &b11260}, {300, &b300},
      {301, &b301}};
  for (const auto& e : liste) PgiAssociateBUFINDEX(e.nr, *e.puffer, a);
}

long SCPURINV::startVorbereiten() {
  GlobaleBinden();
  msg.appl = ApplHandle();
  sysFehler.appl = ApplHandle();
  dbFehler.appl = ApplHandle();
  datumOp.Init(ApplHandle());
  // Positions of record 125 field 13 in the work record: the longer layout
  // of the document number moves them.
  pf125_13a = 401, pf125_13b = 1228, pf125_13c = 1248;
  long laenge = 0;
  DbsDDQueryField(125, 13, nullptr, &laenge);
  if (laenge == 40) pf125_13a = 4001, pf125_13b = 4041, pf125_13c = 4081;
  initVariablen();
  b125 = ff::BlankRecord(125);
  b1125 = b125;
  bM125 = b125;
  b10125 = b125;
  b11125 = b125;
  initPuffer(0);
  lwkz = GV_lwkz.Get();
  long r = dd255init();
  if (r == 1) {
    Spur("go:", msg.sPar2);
    return 1;
  }
  if (r == 2) return 1;
  if (tabellenGroessen() != 0) return 1;
  b1 = SCString(128, ' ');
  b35 = ff::BlankRecord(35);
  b256 = SCString(3000, ' ');
  b257 = SCString(300, ' ');
  b258 = SCString(300, ' ');
  b259 = SCString(350, ' ');
  b300 = SCString(300, ' ');
  b301 = SCString(300, ' ');
  b11401 = SCString(3000, ' ');
  b11402 = SCString(3000, ' ');
  SCString menue = GV_menue.Get();
  pgmNrText = menue.Left(3);
  pgmNr = 751;
  for (long nr : {752L, 753L, 745L, 755L, 754L})
    if (pgmNrText == SCString(std::to_string(nr))) pgmNr = nr;
  menuePgm = GV_modul.Get() + pgmNrText;
  pufferAnmelden();
  // The script folder: section PATH key KYR, else the caller's INI folder.
  SCString ordner = ausINI_String("PATH", "KYR", "");
  if (ordner.IsEmpty()) {
    SCGlbVarULONG aufrufer;
    aufrufer.Use("GV_applcaller", ApplHandle());
    SCGlbVarSTRING iniPfad;
    iniPfad.Use("GV_inipath", static_cast<long>(aufrufer.Get()));
    ordner = iniPfad.Get();
  }
  if (ordner.IsEmpty() || ordner[ordner.GetLength() - 1] != '\\') ordner += "\\";
  scriptDatei = ordner + (pgmNr == 745 ? SCString("PrsKorrP") : ff::TrimBlanks(dd255satz.Mid(2453, 10))) + ".KYR";
  ausINI_Einstellungen();
  return 0;
}
