// TorakHostDatei: settings, number ranges, writing, reading and closing of the
// host files of the external warehouse system (see torak.h).
#include "extwh/torak.h"

#include "runlib/b2c.h"
#include "runlib/dbs.h"
#include "runlib/dd.h"
#include "runlib/fmt.h"
#include "runlib/globals.h"
#include "runlib/ini.h"
#include "runlib/osi.h"
#include "runlib/svc.h"

#include <string>

namespace {

struct ArtDaten {
  const char* praefixSchluessel;
  const char* stdPraefix;
  const char* eigenerKreis;
  const char* ersteDateiSchalter;
};

ArtDaten DatenDerArt(long art) {
  switch (art) {
    case 1: return {"HostDat", "HOST\\INF_", "NKtorakH", nullptr};
    case 2: return {"EXTERNLAGER_KDat", "KA\\TRK_", "NKtorakK", "KDat_ErsteDateiLesen"};
    case 3: return {"EXTERNLAGER_RDat", "RES\\TRR_", "NKtorakR", "RDat_ErsteDateiLesen"};
    case 4: return {"EXTERNLAGER_UDat", "UNG\\TRU_", "NKtorakU", "UDat_ErsteDateiLesen"};
    case 5: return {"HostDatEinkauf", "HOST\\INF_", "NKtorakE", nullptr};
    case 6: return {"HostDatFertigung", "HOST\\INF_", "NKtorakF", nullptr};
    case 7: return {"HostDatMaterial", "HOST\\INF_", "NKtorakM", nullptr};
    case 8: return {"HostDatVerkauf", "HOST\\INF_", "NKtorakV", nullptr};
    case 9: return {"HostDatUngeplant", "HOST\\INF_", "NKtorakH", nullptr};
    case 10: return {"HostDatGutschrift", "HOST\\INF_", "NKtorakG", nullptr};
    default: return {"HostDat", "HOST\\INF_", "NKtorakH", nullptr};
  }
}

bool IstSperrstatus(unsigned long st) { return st >= 640 && st <= 767; }

// Upper case of the name part after the last folder separator is not enough:
// the committed name is upper-cased whole, as the warehouse side expects.
SCString GrossGeschrieben(const SCString& s) { return _iSCB2C::UCASE(s); }

}  // namespace

TorakHostDatei::TorakHostDatei() { Leeren(); }

TorakHostDatei::TorakHostDatei(long appl, long art) {
  Leeren();
  LeseEinstellungen(appl, art);
}

TorakHostDatei::~TorakHostDatei() = default;

void TorakHostDatei::Leeren() {
  Appl = Fehler = Art = Aktiv = Offen = 0;
  Anzahl = 0;
  Kanal = 0;
  NkSatzNr = 0;
  StdPraefix5 = StdPraefix6 = StdPraefix7 = StdPraefix8 = StdPraefix10 = StdPraefix9 = 0;
  ErsteDatei = 0;
  Praefix = DateiStamm = Pfad = TmpName = DatName = Zeile = Eingabezeile = "";
  Hilfsfeld1 = Hilfsfeld2 = Nummer = NkSatz = "";
  puffer_ = "";
  pufferPos_ = 0;
  dateiEnde_ = false;
}

void TorakHostDatei::LeseEinstellungen(long appl, long art) {
  Appl = appl;
  Art = art;
  Aktiv = IniValueIsTrue("EXTERNLAGER", "TORAK_ON") ? 1 : 0;
  if (!Aktiv) {
    Pfad = Praefix = DateiStamm = "";
    return;
  }
  SCString wert;
  if (IniQueryValue("PATH", "EXTERNLAGER", wert) != 0) wert = "";
  wert.Trim();
  if (wert.IsEmpty()) {
    long aufrufer = static_cast<long>(_iSCB2C::VAL(SCGlbVar::GetText("GV_applcaller", appl)));
    wert = SCGlbVar::GetText("GV_inipath", aufrufer ? aufrufer : appl);
    wert.Trim();
  }
  if (wert.IsEmpty() || wert[wert.GetLength() - 1] != '\\') wert += "\\";
  Pfad = wert;

  ArtDaten d = DatenDerArt(art);
  SCString praefix;
  if (IniQueryValue("EXTERNLAGER", d.praefixSchluessel, praefix) != 0) praefix = "";
  praefix.Trim();
  if (praefix.IsEmpty()) {
    praefix = d.stdPraefix;
    switch (art) {
      case 5: StdPraefix5 = 1; break;
      case 6: StdPraefix6 = 1; break;
      case 7: StdPraefix7 = 1; break;
      case 8: StdPraefix8 = 1; break;
      case 9: StdPraefix9 = 1; break;
      case 10: StdPraefix10 = 1; break;
      default: break;
    }
  }
  if (!praefix.IsEmpty() && praefix[0] == '\\') praefix = praefix.Mid(1);
  Praefix = praefix;
  DateiStamm = Pfad + Praefix;
  ErsteDatei = (d.ersteDateiSchalter && IniValueIsTrue("EXTERNLAGER", d.ersteDateiSchalter)) ? 1 : 0;
}

SCString TorakHostDatei::NummernKreis() const {
  ArtDaten d = DatenDerArt(Art);
  bool standard = (Art == 5 && StdPraefix5) || (Art == 6 && StdPraefix6) || (Art == 7 && StdPraefix7) ||
                  (Art == 8 && StdPraefix8) || (Art == 10 && StdPraefix10);
  if (standard) return "NKtorakH";
  return d.eigenerKreis;
}

long TorakHostDatei::NeueDateiNummer(long commit) {
  Nummer = "";
  NkSatz = SCString(128, ' ');
  SCString kreis = _iSCB2C::LEFT(NummernKreis() + SCString(8, ' '), 8);
  for (long i = 0; i < 8; ++i) NkSatz[i] = kreis[i];
  ULONG isn = 0;
  ULONG st = DbsSelect(Appl, rtype::PARAMETER, 0, 1, NkSatz, isn);
  if (st != 0) return static_cast<long>(st);
  st = DbsLockSelected(Appl, rtype::PARAMETER, 2, 1, NkSatz, isn);
  if (st != 0) {
    if (!IstSperrstatus(st)) SvcSysError(Appl, static_cast<long>(st));
    return static_cast<long>(st);
  }
  NkSatzNr = isn;
  if (NkSatz.GetLength() < 128) NkSatz += SCString(128 - NkSatz.GetLength(), ' ');
  double letzte = _iSCB2C::VAL(NkSatz.Mid(8, 7));
  double hoechste = _iSCB2C::VAL(NkSatz.Mid(15, 7));
  double neustart = _iSCB2C::VAL(NkSatz.Mid(22, 7));
  double neu = letzte >= hoechste ? neustart : letzte + 1;
  SCString hoechsteText = NkSatz.Mid(15, 7);
  hoechsteText.Trim();
  long breite = hoechsteText.GetLength();
  if (breite < 1) breite = 1;  // a range without a highest number still gives one digit
  EASvcFormatValue fmt;
  fmt.appl = Appl;
  fmt.lModus = 1;
  fmt.dWert = neu;
  fmt.sFormat = SCString("N") + SCString(std::to_string(breite).c_str()) + "   ";
  if (SvcFormatValue(fmt) != 0) return fmt.lFehler;
  SCString nr = _iSCB2C::RIGHT(fmt.sErgebnis, breite);
  nr.Replace(" ", "0");
  Nummer = nr;
  for (long i = 0; i < breite; ++i) {
    long pos = 15 - breite + i;  // 0-based: ends at position 15
    if (pos >= 0) NkSatz[pos] = Nummer[i];
  }
  if (commit) {
    st = DbsUpdate(Appl, rtype::PARAMETER, NkSatz, NkSatzNr);
    if (st >= 40 && st <= 44) {
      long r = SvcDBError(Appl, static_cast<long>(st));
      if (r != 0) return r;
    } else if (st != 0) {
      SvcSysError(Appl, static_cast<long>(st));
      return static_cast<long>(st);
    } else {
      // The update released the lock: hold the record again until the close.
      SCString wieder = NkSatz;
      DbsLockSelected(Appl, rtype::PARAMETER, 2, 1, wieder, NkSatzNr);
    }
  }
  return 0;
}

long TorakHostDatei::SchreibeZeile(const SCString& teilSatz) {
  Fehler = 0;
  if (!Aktiv) return 0;
  long p89 = DDp(rtype::TEILESTAMM, 89, 1);
  if (p89 < 1 || p89 > teilSatz.GetLength() || teilSatz[p89 - 1] != '1') return 0;
  if (!Offen) {
    TmpName = "";
    long st = NeueDateiNummer(1);
    if (st != 0) {
      Fehler = st;
      return kNummerFehlt;
    }
    TmpName = DateiStamm + Nummer + ".TMP";
    DatName = DateiStamm + Nummer + ".DAT";
    long h = 0;
    st = OsiOpen(TmpName.c_str(), 0, 1, h);
    if (st != 0) {
      Fehler = st;
      return kNichtGeoeffnet;
    }
    Kanal = h;
    Offen = 1;
  }
  if (Zeile.Find('\r') < 0) Zeile += "\r";
  if (Zeile.Find('\n') < 0) Zeile += "\n";
  if (IniValueIsTrue("EXTERNLAGER", "TORAK_ISO")) Zeile.AscToIso();
  long anzahl = 0;
  long st = OsiWrite(Kanal, Zeile.c_str(), Zeile.GetLength(), anzahl);
  if (st != 0) {
    Fehler = st;
    return kNichtGeschrieben;
  }
  Anzahl = static_cast<unsigned long>(anzahl);
  Zeile = "";
  return 0;
}

long TorakHostDatei::OeffneZumLesen() {
  TmpName = "";
  if (!ErsteDatei) {
    long st = NeueDateiNummer(0);
    if (st != 0) {
      Fehler = st;
      return kNummerFehlt;
    }
    TmpName = DateiStamm + Nummer + ".TMP";
    DatName = DateiStamm + Nummer + ".DAT";
  } else {
    SCString muster = DateiStamm + "*.DAT";
    long letzter = muster.ReverseFind('\\');
    SCString ordner = letzter >= 0 ? muster.Left(letzter + 1) : SCString();
    SCString gefunden = muster;
    if (OsiFindFirstFile(gefunden, 260) == 0) {
      SCString name(gefunden.c_str());  // the name ends at the first NUL
      DatName = ordner + name;
      SCString tmp = GrossGeschrieben(name);
      long p = tmp.Find(".DAT");
      if (p >= 0) tmp = tmp.Left(p) + ".TMP" + tmp.Mid(p + 4);
      TmpName = ordner + tmp;
    } else {
      DatName = muster;
      TmpName = "";
    }
  }
  long st = TmpName.IsEmpty() ? 185 : OsiRenameFile(DatName.c_str(), TmpName.c_str());
  if (st != 0) {
    Fehler = st;
    return kNichtUmbenannt;
  }
  long h = 0;
  st = OsiOpen(TmpName.c_str(), 0, 0, h);
  if (st != 0) {
    Fehler = st;
    return kNichtGeoeffnet;
  }
  Kanal = h;
  Offen = 1;
  puffer_ = "";
  pufferPos_ = 0;
  dateiEnde_ = false;
  return 0;
}

long TorakHostDatei::LeseZeile() {
  Fehler = 0;
  Eingabezeile = "";
  if (!Aktiv) return 0;
  if (!Offen) {
    long r = OeffneZumLesen();
    if (r != 0) return r;
  }
  // Next byte of the file, or -1 at its end (or after a failing read).
  auto naechstesByte = [&]() -> int {
    if (pufferPos_ >= puffer_.GetLength()) {
      if (dateiEnde_) return -1;
      char block[4096];
      long n = 0;
      long st = OsiRead(Kanal, block, static_cast<long>(sizeof block), n);
      if (st != 0 || n <= 0) {
        dateiEnde_ = true;
        return -1;
      }
      puffer_ = SCString(block, static_cast<size_t>(n));
      pufferPos_ = 0;
    }
    return static_cast<unsigned char>(puffer_[pufferPos_++]);
  };
  int c = naechstesByte();
  while (c == '\r' || c == '\n') c = naechstesByte();
  std::string zeile;
  while (c >= 0 && c != '\r' && c != '\n') {
    if (static_cast<long>(zeile.size()) < kLesepuffer) zeile.push_back(static_cast<char>(c));
    c = naechstesByte();
  }
  Eingabezeile = SCString(zeile);
  if (IniValueIsTrue("EXTERNLAGER", "TORAK_ISO")) Eingabezeile.IsoToAsc();
  return 0;
}

long TorakHostDatei::Schliessen(long verarbeitet, long fehlerFlag) {
  Fehler = 0;
  if (Offen) {
    long st = OsiClose(Kanal);
    if (st != 0) {
      Fehler = st;
      return kNichtGeschlossen;
    }
    Kanal = 0;
    bool umbenennen = Art == 1 || verarbeitet == 0 || (NkSatzNr == 0 && !ErsteDatei) || fehlerFlag != 0;
    if (umbenennen) {
      SCString ziel = GrossGeschrieben(DatName);
      if (fehlerFlag) {
        long p = ziel.Find(".DAT");
        if (p >= 0) ziel = ziel.Left(p) + ".ERR" + ziel.Mid(p + 4);
      }
      DatName = ziel;
      st = OsiRenameFile(TmpName.c_str(), DatName.c_str());
      if (st != 0) {
        Fehler = st;
        return kNichtUmbenannt;
      }
    } else {
      st = OsiDeleteFile(TmpName.c_str());
      if (st != 0) {
        Fehler = st;
        return kNichtGeloescht;
      }
    }
  }
  Offen = 0;
  Zeile = "";
  Eingabezeile = "";
  puffer_ = "";
  pufferPos_ = 0;
  dateiEnde_ = false;
  if (verarbeitet && NkSatzNr != 0) {
    ULONG st = DbsUpdate(Appl, rtype::PARAMETER, NkSatz, NkSatzNr);
    if (st >= 40 && st <= 44) {
      long r = SvcDBError(Appl, static_cast<long>(st));
      if (r != 0) return r;
    } else if (st != 0) {
      SvcSysError(Appl, static_cast<long>(st));
      return static_cast<long>(st);
    }
    NkSatzNr = 0;
  }
  if (NkSatzNr != 0) {
    DbsUnlock(Appl, rtype::PARAMETER, 1, NkSatzNr);
    NkSatzNr = 0;
  }
  return 0;
}
