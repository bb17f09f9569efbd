-- The outside database of the demo company: the source tables the shop-floor
-- SQL imports read (customers and suppliers with their addresses for posting
-- code 922, new parts for 921) and the calculation requests that 918/919
-- mark. The demo tour builds ext/aussen.db from this file; ERP.INI [HOOKFN]
-- SQLITE names it.
CREATE TABLE KUNDE(ID INTEGER, F1 TEXT, F2 TEXT, Knd TEXT, Name1 TEXT, Such TEXT, Art TEXT, Stat TEXT,
                   SYS_CREATED TEXT);
CREATE TABLE ADRESSEN(ID INTEGER, St TEXT, Datum TEXT, Knd TEXT, AdrNr INTEGER, Name5 TEXT);
CREATE TABLE EKALIEF(ID INTEGER, Sp TEXT, F2 TEXT, Lief TEXT, Name1 TEXT, Name2 TEXT);
CREATE TABLE EKAADR(ID INTEGER, Lief TEXT, AdrNr INTEGER, Name TEXT);
CREATE TABLE ARTIKEL(Nr INTEGER, Teil TEXT, Bez TEXT, Ben35 TEXT, Status TEXT DEFAULT '');
CREATE TABLE SF_CalculationRequests(OfferNumber TEXT, CalculationStatus TEXT);
INSERT INTO KUNDE VALUES(1, 'A', '', '20900', 'Weber Fahrzeugtechnik GmbH', 'WEBER', 'AR', '01', '2026-03-01');
INSERT INTO ADRESSEN VALUES(1, '', '20260301', '20900', 1, 'Werk Ingolstadt');
INSERT INTO ADRESSEN VALUES(2, '', '20260301', '20900', 2, 'Lager Manching');
INSERT INTO EKALIEF VALUES(1, '', '', '70900', 'Schmid Draht und Blech', 'Zulieferer');
INSERT INTO EKAADR VALUES(1, '70900', 1, 'Werk Eichstaett');
INSERT INTO ARTIKEL(Nr, Teil, Bez, Ben35) VALUES(1, 'N-100', 'Lagerbuchse 30 mm', 'ZN-4711');
INSERT INTO SF_CalculationRequests VALUES('4600001', 'Open');
