// Transfer file to the external warehouse: one host file per order with its
// header record "K", a position record "P" per delivered line, text records
// ("T", "V", "F") in the extended layout and the end record "E"; files are
// numbered, written and committed by the host-file object (TorakHostDatei).
#include <string>

#include "dlvtrf.h"
#include "frame/fields.h"
#include "runlib/dd.h"

namespace fld = frame::fields;

namespace {
constexpr long P47 = rtype::POSITION;
constexpr long D23 = rtype::DISPOSATZ;
constexpr long T6 = rtype::TEILESTAMM;
constexpr long K38 = rtype::AUFTRAGSKOPF;
constexpr long C41 = rtype::KUNDE;
constexpr long A42 = rtype::ADRESSE;

SCString Links(const SCString& s, long n) { return frame::fields::FitLeft(frame::fields::TrimBlanks(s), n); }
SCString Rechts(const SCString& s, long n) { return frame::fields::FitRight(frame::fields::TrimBlanks(s), n); }
// 30 characters of the record starting at the field's position.
SCString Ab(const SCString& rec, long rt, long f, long n = 30) {
  return frame::fields::MidPadded(rec, DDp(rt, f), n);
}
SCString TTMMJJJJ(const SCString& d8) {
  SCString d = frame::fields::FitLeft(d8, 8);
  return d.Mid(6, 2) + d.Mid(4, 2) + d.Mid(0, 4);
}
void Zusatzfelder(SCString& z, const SCString& quelle,
                  const std::vector<SCDLVTRF::Zusatzfeld>& liste) {
  for (const auto& e : liste) {
    long ende = e.ziel + e.laenge - 1;
    if (z.GetLength() < ende) z += SCString(static_cast<size_t>(ende - z.GetLength()), ' ');
    frame::fields::OverwriteAt(z, e.ziel, frame::fields::MidPadded(quelle, e.quelle, e.laenge));
  }
}
}  // namespace

bool SCDLVTRF::SchreibeHostZeile(const SCString& teil) {
  status = hostDatei.SchreibeZeile(teil);
  if (status != 0) {
    meldeHostfehler();
    return false;
  }
  return true;
}

void SCDLVTRF::schreibeHostsatz() {
  if (!hostDatei.Aktiv || restExemplare != 1 || probelauf || F(satz6, T6, 89) != "1") return;
  if (hostSatzart == 2 || hostSatzart == 3) {
    schreibeHosttexte();
    return;
  }
  // The goods recipient: the ordering customer when header field 31 is blank.
  const SCString& empf = Leer(F(satz38, K38, 31)) ? satz41 : leerPuffer41;
  if (LEFT(F(satz47, P47, 10), 7) != hostAuftrag) {
    hostAuftrag = LEFT(F(satz47, P47, 10), 7);
    SCString z;
    if (hostLayout != 1) {
      z = SCString("K") + Links(F(satz47, P47, 10), 30) + SCString(bukennzZeichen) + " " +
          TTMMJJJJ(F(satz38, K38, 28)) + SPACE(16) + Links(F(satz38, K38, 1), 30) + "," +
          fld::TrimBlanks(F(satz47, P47, 55)) + "," + fld::TrimBlanks(F(satz38, K38, 42));
    } else {
      bool ohneAdresse = Leer(F(satz42, A42, 4));
      z = SCString("K") + F(satz47, P47, 10) + SCString(bukennzZeichen) + " " + TTMMJJJJ(F(satz38, K38, 28)) +
          F(satz38, K38, 13) + F(satz38, K38, 75) + fld::FitLeft(F(satz38, K38, 42), 5) + F(empf, C41, 3) +
          F(satz42, A42, 4);
      if (ohneAdresse) {
        z += Ab(empf, C41, 4) + Ab(empf, C41, 11) + Ab(empf, C41, 12) + Ab(empf, C41, 13) + F(empf, C41, 14) +
             F(empf, C41, 15) + Ab(empf, C41, 16);
      } else {
        z += Ab(satz42, A42, 5) + Ab(satz42, A42, 6) + Ab(satz42, A42, 7) + Ab(satz42, A42, 8) +
             F(satz42, A42, 9) + F(satz42, A42, 10) + Ab(satz42, A42, 11);
      }
      z += zahlRechtsbuendig(F(satz38, K38, 69), 12) + F(satz38, K38, 79) + F(satz38, K38, 80) +
           F(satz38, K38, 81) + F(satz38, K38, 3) + F(satz38, K38, 4);
      z += ohneAdresse ? F(empf, C41, 15) + F(empf, C41, 136) : F(satz42, A42, 10) + F(satz42, A42, 23);
      Zusatzfelder(z, satz38, trkK38);
    }
    hostDatei.Zeile = z + "\r\n";
    if (!SchreibeHostZeile(satz6)) return;
  }
  if (hostSatzart == 1) {
    if (hostTeilsatz.IsEmpty()) hostTeilsatz = satz6;
    if (hostPositionssatz.IsEmpty()) hostPositionssatz = satz47;
    schreibeHosttexte();
    return;
  }
  if (fld::FieldNumber(satz23, D23, 22) == 0) return;
  SCString mengeText = M(178, 1) != "0" ? F(satz23, D23, 23)
                       : (fld::FieldNumber(satz23, D23, 24) != 0 ? F(satz23, D23, 24) : F(satz23, D23, 23));
  SCString z;
  if (hostLayout != 1) {
    SCString m = fld::TrimBlanks(mengeText);
    long punkt = m.Find('.');
    SCString ziffern = punkt >= 0 ? m.Left(punkt) + m.Mid(punkt + 1) : m;
    SCString ref = SCString(bukennzZeichen) + "," + fld::TrimBlanks(F(satz47, P47, 10)) + "," +
                   fld::TrimBlanks(F(satz47, P47, 11)) + "," + fld::TrimBlanks(F(satz47, P47, 12)) + "," +
                   fld::TrimBlanks(F(satz47, P47, 55)) + "," + fld::TrimBlanks(F(satz38, K38, 42));
    z = SCString("P") + Links(F(satz47, P47, 10), 30) + Rechts(F(satz47, P47, 11), 6) +
        Links(F(satz47, P47, 13), 30) + SPACE(20) + Rechts(ziffern + "000", 15) + "J" + SPACE(40) +
        fld::FitLeft(ref, 50) + fld::TrimBlanks(Ab(satz41, C41, 4));
  } else {
    double preis = fld::FieldNumber(satz47, P47, 23);
    double netto = preis - preis * fld::FieldNumber(satz23, D23, 39) / 100;
    long l23 = DDl(P47, 23);
    SCString nettoText = Formatiere(netto, DDf(T6, 22), l23);
    double pe = fld::FieldNumber(satz23, D23, 37);
    double wert = preis * fld::FieldNumber(satz23, D23, 22) / (pe == 0 ? 1 : pe);
    long l25 = DDl(P47, 25);
    formatAnfrage.dWert = wert;
    formatAnfrage.sFormat = DDf(T6, 27);
    formatAnfrage.lModus = 1;
    SCString wertText = SvcFormatValue(formatAnfrage) == 0 ? fld::FitRight(formatAnfrage.sErgebnis, l25)
                                                            : SPACE(static_cast<size_t>(l25));
    z = SCString("P") + F(satz47, P47, 10) + F(satz47, P47, 11) + F(satz47, P47, 13) +
        zahlRechtsbuendig(mengeText, 12) + "J" + fld::FitLeft(F(satz47, P47, 19), 15) + SCString(bukennzZeichen) +
        F(satz47, P47, 12) + F(satz47, P47, 55) + fld::FitLeft(F(satz38, K38, 42), 5) + Ab(satz41, C41, 4) +
        zahlRechtsbuendig(nettoText, 8) + zahlRechtsbuendig(F(satz23, D23, 37), 4) +
        zahlRechtsbuendig(F(satz47, P47, 39), 10) + F(satz6, T6, 4) + F(satz6, T6, 57) + F(satz23, D23, 42) +
        F(satz23, D23, 43) + F(satz23, D23, 44) + F(satz47, P47, 3) + F(satz23, D23, 32) + F(satz23, D23, 33) +
        wertText;
    Zusatzfelder(z, satz47, trkP47);
  }
  hostDatei.Zeile = z + "\r\n";
  // Field 81 marks a line whose "P" record reached the host file.
  if (SchreibeHostZeile(satz6)) P(satz47, P47, 81, "1");
  hostTeilsatz = satz6;
  hostPositionssatz = satz47;
}

void SCDLVTRF::schreibeHosttexte() {
  if (hostLayout != 1) return;
  if (hostSatzart < 1 || hostSatzart > 3) return;
  leseTextzeilen(satz46);
  for (long i = 1; i <= textZeilenAnzahl; ++i) {
    SCString text = fld::FitLeft(textZeilen[i], 78);
    SCString z;
    if (hostSatzart == 1)
      z = SCString("T") + F(satz47, P47, 10) + F(satz47, P47, 11) + F(satz47, P47, 12) + text;
    else if (hostSatzart == 2)
      z = SCString("V") + F(satz38, K38, 1) + F(satz38, K38, 46) + text;
    else
      z = SCString("F") + F(satz38, K38, 1) + F(satz38, K38, 45) + text;
    hostDatei.Zeile = z + "\r\n";
    if (!SchreibeHostZeile(satz6)) return;
  }
}

void SCDLVTRF::schliesseHostdatei() {
  if (!hostDatei.Offen) return;
  hostDatei.Zeile = SCString("E") + Links(F(hostPositionssatz, P47, 10), 30) + "\r\n";
  SCString teil = hostTeilsatz.IsEmpty() ? satz6 : hostTeilsatz;
  status = hostDatei.SchreibeZeile(teil);
  if (status != 0) meldeHostfehler();
  status = hostDatei.Schliessen(0, 0);
  if (status != 0) meldeHostfehler();
  hostTeilsatz = "";
  hostPositionssatz = "";
}

void SCDLVTRF::meldeHostfehler() {
  static const char* schluessel[] = {"", "F300010", "F300011", "F300012", "F300013", "F300014"};
  if (status < 1 || status > 5) return;
  interaktion.appl = static_cast<long>(appl);
  interaktion.sMeldung = schluessel[status];
  interaktion.sPar1 = SPACE(20);
  fld::OverwriteAt(interaktion.sPar1, 1, SCString(std::to_string(hostDatei.Fehler)) + "@");
  interaktion.sPar2 = hostDatei.TmpName + "@";
  interaktion.lTyp = 0;
  SvcMessageBox(interaktion, 0);
  interaktion.sPar1 = SPACE(20);
  interaktion.sPar2 = SPACE(20);
}
