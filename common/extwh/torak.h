// Host files of the external warehouse system TORAK: numbered text files
// exchanged through a shared folder. One TorakHostDatei object per file
// stream writes or reads one line per call; a file is written as ".TMP" and
// becomes visible to the warehouse when its name switches to ".DAT" (".ERR"
// after an error); a file that is read is claimed by switching ".DAT" to
// ".TMP" and deleted once processed. File numbers come from a number-range
// record of record type 1, drawn under a record lock. Every file name goes
// through the runtime's path mapper (Osi* services).
//
// Kinds: 1 general, 2 customer orders, 3 reservations, 4 unplanned (readers,
// kinds 2-4 with first-file mode), 5 purchasing, 6 production, 7 material,
// 8 sales, 9 unplanned issues, 10 credits.
#pragma once
#include "runlib/scstring.h"

class TorakHostDatei {
 public:
  // Step codes of the file operations (Fehler holds the underlying status).
  static constexpr long kNummerFehlt = 1;      // number not drawn
  static constexpr long kNichtGeoeffnet = 2;   // file not opened
  static constexpr long kNichtGeschrieben = 3; // line not written
  static constexpr long kNichtGeschlossen = 4; // file not closed
  static constexpr long kNichtUmbenannt = 5;   // name not switched
  static constexpr long kNichtGeloescht = 6;   // file not deleted
  // The read buffer: a longer line is cut there, the rest of it skipped.
  static constexpr long kLesepuffer = 20000;

  // An empty, inactive object.
  TorakHostDatei();
  // Empties the object and reads the settings of the kind.
  TorakHostDatei(long appl, long art);
  ~TorakHostDatei();
  TorakHostDatei(const TorakHostDatei&) = delete;
  TorakHostDatei& operator=(const TorakHostDatei&) = delete;

  // All numbers 0, all strings empty (an open file is not closed).
  void Leeren();
  // Handle and kind; TORAK_ON, folder, prefix and first-file switch.
  void LeseEinstellungen(long appl, long art);
  // Writes Zeile for the part record (record type 6): nothing while the
  // interface is off or part field 89 is not "1". The first line opens a new
  // file. CR and LF are appended when missing. 0 or a step code.
  long SchreibeZeile(const SCString& teilSatz);
  // Reads the next line into Eingabezeile; empty with result 0 = end of the
  // file. The first call claims the next numbered file (or, in first-file
  // mode, the first ".DAT" file of the prefix). 0 or a step code.
  long LeseZeile();
  // Closes the open file: committed (".DAT", ".ERR" with the error flag) or,
  // for a processed file that was read, deleted; settles and releases the
  // number-range record. 0, a step code or a database status.
  long Schliessen(long verarbeitet, long fehlerFlag);
  // Draws the next file number into Nummer (record locked; with commit the
  // record is written back at once). 0 or the database / format status.
  long NeueDateiNummer(long commit);

  // Number-range key of the kind ("NKtorakV", ...).
  SCString NummernKreis() const;

  long Appl = 0;
  long Fehler = 0;
  long Art = 0;
  long Aktiv = 0;
  long Offen = 0;
  SCString Praefix;
  SCString DateiStamm;
  SCString Pfad;
  SCString TmpName;
  SCString DatName;
  SCString Zeile;
  SCString Eingabezeile;
  SCString Hilfsfeld1, Hilfsfeld2;
  unsigned long Anzahl = 0;
  long Kanal = 0;
  unsigned long NkSatzNr = 0;
  long StdPraefix5 = 0, StdPraefix6 = 0, StdPraefix7 = 0, StdPraefix8 = 0, StdPraefix10 = 0, StdPraefix9 = 0;
  long ErsteDatei = 0;
  SCString Nummer;
  SCString NkSatz;

 private:
  long OeffneZumLesen();
  // Read-ahead of the open file (bytes not yet handed out as a line).
  SCString puffer_;
  long pufferPos_ = 0;
  bool dateiEnde_ = false;
};
