# PURINV verification: invoice LR-2026-0815 opened again, a position price
# corrected in the position detail, the invoice marked as checked and saved.
echo "== PURINV: invoice LR-2026-0815 checked (menu 751: position detail, command 458)"
erphost run PURINV --company "$COMPANY" --quiet --menu 751 --input "$ROOT/data/demo/input/purinv-pruefung.txt"
echo "-- invoice header (state, check date, clerk, net)"
erphost records --company "$COMPANY" --type 125 --fields 13,7,56,57,28 | grep LR-2026-0815
echo "-- its positions (state, gross and net price, amount)"
erphost records --company "$COMPANY" --type 128 --fields 4,6,2,57,105,31 | grep "Rechnungsnummer=1 "
echo "-- supplier 70001: turnover of the fiscal year"
erphost records --company "$COMPANY" --type 100 --key 70001 --fields 3,196,197,198
