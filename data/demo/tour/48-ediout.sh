# EDIOUT: delivery notes 8600-8601 and invoice 910001 of customer 20010 go to
# the transfer files of the transmission software (menu 488).
echo "== EDIOUT: delivery-note and invoice transfer files LFSCH.DAT / RGDAT.DTA (menu 488)"
# The EDI documents join the demo company (the module tests keep the demo
# template free of documents); the company gets its [EDIOUT] settings.
erphost create-company --from "$ROOT/data/demo/edi" --company "$COMPANY" >/dev/null
grep -q '^\[EDIOUT\]' "$COMPANY/ini/ERP.INI" || printf '[EDIOUT]\nDFUE-SW=1\nPath1=EDI\nKunde=A\nProdukt=PROD\nVerpackung=VERP\nFracht=1\n' >> "$COMPANY/ini/ERP.INI"
mkdir -p "$COMPANY/EDI"
erphost run EDIOUT --company "$COMPANY" --quiet --menu 488 --input "$ROOT/data/demo/input/ediout-lauf.txt"
echo "-- LFSCH.DAT: record kind, delivery note, position, part, quantity (first 60 characters of each line)"
tr -d '\r' < "$COMPANY/EDI/LFSCH.DAT" | cut -c1-60
echo "-- RGDAT.DTA: invoice, position, net total and unit price of each line"
tr -d '\r' < "$COMPANY/EDI/RGDAT.DTA" | while IFS= read -r l; do echo "${l:0:3} ${l:15:8} pos ${l:23:3} netto ${l:624:13} preis ${l:665:13}"; done
echo "-- invoice lines marked transferred (field 125)"
erphost records --company "$COMPANY" --type 50 --key " 910001" --fields 3,5,125
echo "-- protocol list"
for f in "$COMPANY"/print/*EDIOUT*; do [ -f "$f" ] && head -n 8 "$f"; done
