-- The outside ordering system of the demo company: an order "B-7001" (its
-- number 7001) of customer 10001 posted with two item lines and a text
-- line, their disposition rows, the header row and the texts. DISPAUF and
-- DISPBEW give the column order of positions and dispositions (column k
-- feeds a fixed field of the position and disposition records). The demo
-- tour builds ext/bestellsystem.db from this file for posting code 896.
CREATE TABLE DISPAUF(
  PosIdnr INTEGER,
  Zeilenart TEXT,
  P2 TEXT,
  P3 TEXT,
  P4 TEXT,
  P5 TEXT,
  P6 TEXT,
  P8 TEXT,
  BstArt TEXT,
  Auftrag INTEGER,
  Pos TEXT,
  Upos TEXT,
  Teil TEXT,
  P14 TEXT,
  P15 TEXT,
  P16 TEXT,
  P17 TEXT,
  P18 TEXT,
  P19 TEXT,
  P20 TEXT,
  P21 TEXT,
  P22 TEXT,
  P23 TEXT,
  P24 TEXT,
  P25 TEXT,
  P26 TEXT,
  P27 TEXT,
  P28 TEXT,
  P29 TEXT,
  P30 TEXT,
  P31 TEXT,
  P32 TEXT,
  P33 TEXT,
  P34 TEXT,
  P36 TEXT,
  P37 TEXT,
  P38 TEXT,
  P39 TEXT,
  TextBezug TEXT,
  P41 TEXT,
  P42 TEXT,
  P43 TEXT,
  P44 TEXT,
  P45 TEXT,
  P46 TEXT,
  P47 TEXT,
  P48 TEXT,
  P49 TEXT,
  P50 TEXT,
  P51 TEXT,
  P52 TEXT,
  P53 TEXT,
  P54 TEXT,
  P55 TEXT,
  P56 TEXT,
  P57 TEXT,
  P58 TEXT,
  P59 TEXT,
  P60 TEXT,
  P62 TEXT);
CREATE TABLE DISPBEW(
  DispoId TEXT,
  D1 TEXT,
  D2 TEXT,
  D3 TEXT,
  D4 TEXT,
  D5 TEXT,
  Teil TEXT,
  Lager TEXT,
  BstArt TEXT,
  D10 TEXT,
  Auftrag INTEGER,
  Pos INTEGER,
  D13 TEXT,
  D14 TEXT,
  D15 TEXT,
  D16 TEXT,
  D17 TEXT,
  D18 TEXT,
  MngAuftr TEXT,
  MngRest TEXT,
  D24 TEXT,
  D25 TEXT,
  D26 TEXT,
  D27 TEXT,
  D28 TEXT,
  D29 TEXT,
  D31 TEXT,
  D33 TEXT,
  D34 TEXT,
  D35 TEXT,
  D36 TEXT,
  D37 TEXT,
  D38 TEXT,
  D39 TEXT,
  Upos INTEGER);
CREATE TABLE POSITIONEN AS SELECT * FROM DISPAUF;
CREATE TABLE DISPOS AS SELECT * FROM DISPBEW;
CREATE INDEX DISPOS_KEY ON DISPOS(BstArt, Auftrag, Pos, Upos);
CREATE TABLE AUFTRAEGE(OrderId TEXT, Status TEXT, OrderNrImp TEXT, OrderNumber TEXT, CustomerId TEXT,
  ImportType TEXT, Project TEXT, PosID TEXT);
CREATE TABLE TEXTE(Id TEXT, Schluessel TEXT, Sprache TEXT, Zeile TEXT, Text TEXT, DruckKenn TEXT, DruckG TEXT,
  DruckAEB TEXT);
CREATE TABLE KOPF(Auftrag INTEGER, LIEFDAT TEXT, BENUTZER1 TEXT, TEXTKOPF TEXT);
INSERT INTO AUFTRAEGE VALUES('B-7001', 'Posted', '', '7001', '10001', '', 'WERK2', '');
INSERT INTO POSITIONEN(PosIdnr, Zeilenart, BstArt, Auftrag, Pos, Upos, Teil) VALUES(1, 'K', 'K', 7001, 10, 0, 'S-100');
INSERT INTO POSITIONEN(PosIdnr, Zeilenart, BstArt, Auftrag, Pos, Upos, Teil) VALUES(2, 'K', 'K', 7001, 20, 0, 'S-200');
INSERT INTO POSITIONEN(PosIdnr, Zeilenart, BstArt, Auftrag, Pos, Upos, TextBezug) VALUES(3, 'T', 'K', 7001, 30, 0, 'IND');
INSERT INTO DISPOS(BstArt, Auftrag, Pos, Upos, Teil, Lager, MngAuftr, MngRest) VALUES('K', 7001, 10, 0, 'S-100', '001', '12', '12');
INSERT INTO DISPOS(BstArt, Auftrag, Pos, Upos, Teil, Lager, MngAuftr, MngRest) VALUES('K', 7001, 20, 0, 'S-200', '001', '4', '4');
INSERT INTO KOPF VALUES(7001, '20260430', 'EK1', '000');
INSERT INTO TEXTE VALUES('IND', 'K    7001     KOP', 'D', '1', 'Lieferung frei Haus, Werk 2', '', '', '');
INSERT INTO TEXTE VALUES('IND', 'K    7001   30   0', 'D', '1', 'Bitte mit Werkszeugnis 3.1', '', '', '');
