# ORDIMP, posting code 896: another program hands the order import a request
# document naming a posted order of the outside ordering system (its tables
# in ext/bestellsystem.db, reached through the SQL plug-in under the
# connection ORDIMP); the order becomes a sales order with positions,
# dispositions, texts and committed quantities, and the outside rows are
# marked processed with the new order number. The request document is the
# global GV_STKPST_xmldata, set for this one start through ORDIMP.INI.
echo "== ORDIMP: posted outside order B-7001 taken over as a sales order (posting code 896)"
erphost create-company --from "$ROOT/data/demo/bestellsystem" --company "$COMPANY" >/dev/null
mkdir -p "$COMPANY/ext"
rm -f "$COMPANY/ext/bestellsystem.db"
sqlite3 "$COMPANY/ext/bestellsystem.db" < "$ROOT/data/demo/bestellsystem/bestellsystem.sql"
ordimp_ini="[ORDIMP]
SQLITE=ext\\bestellsystem.db
[STKPST]
PC896-Sync38=28,41,43
[AUF]
NKaufNr=NK400dis"
# The program's own GLOBALS section stands in for the company's: it repeats
# the company's entries and adds the request document.
{
  printf '%s\n[GLOBALS]\n' "$ordimp_ini"
  awk '/^\[/{in_g = ($0 == "[GLOBALS]"); next} in_g && /^GV_/' "$COMPANY/ini/ERP.INI"
  printf 'GV_STKPST_xmldata="%s"\n' \
    "<Posting><Record postingcode='896' linkpostingid='B-7001' fromstoreno='AUFTRAEGE' batchno='POSITIONEN' serialno='TEXTE' costcenter='DISPOS' usstring1='KOPF'/></Posting>"
} > "$COMPANY/ini/ORDIMP.INI"
erphost run ORDIMP --company "$COMPANY" --quiet --menu 448
printf '%s\n' "$ordimp_ini" > "$COMPANY/ini/ORDIMP.INI"
nummer=$(sqlite3 "$COMPANY/ext/bestellsystem.db" "SELECT OrderNrImp FROM AUFTRAEGE WHERE OrderId = 'B-7001'")
echo "-- outside order rows: status and sales order number"
sqlite3 "$COMPANY/ext/bestellsystem.db" "SELECT OrderId, Status, OrderNrImp FROM AUFTRAEGE"
echo "-- header (38): number, customer, outside order number, project"
erphost records --company "$COMPANY" --type 38 --key "$nummer" --fields 1,13,19,75 --max 1
echo "-- positions (47) and dispositions (23)"
erphost records --company "$COMPANY" --type 47 --key "K$nummer" --fields 1,10,11,13,23 --max 3
erphost records --company "$COMPANY" --type 23 --index 4 --key "K$nummer" --fields 11,12,7,8,22 --max 2
echo "-- committed quantities of the parts"
erphost records --company "$COMPANY" --type 6 --key S- --fields 3,34 --max 2
