# PURINV: a supplier invoice entered on the demo company (menu 751): the
# invoice number, the header, order 4510001 taken over, saved.
echo "== PURINV: supplier invoice LR-2026-0815 against order 4510001 (menu 751)"
erphost run PURINV --company "$COMPANY" --quiet --menu 751 --input "$ROOT/data/demo/input/purinv-rechnung.txt"
echo "-- invoice header (internal number from NK750RE, supplier invoice number, supplier, date, state)"
erphost records --company "$COMPANY" --type 125 --fields 12,13,72,14,7
echo "-- invoice positions"
erphost records --company "$COMPANY" --type 128 --fields 4,6,11,19,59,51
echo "-- links: the order's freight and the four closing entries of the program"
erphost records --company "$COMPANY" --type 129 --fields 2,3,8,47,78
echo "-- order positions with their invoiced quantity"
erphost records --company "$COMPANY" --type 107 --fields 3,5,8,91 | grep 4510001

echo "== PURINV: supplier invoice LR-2026-0831 by delivery note LS-2026-311 (menu 751, receipt selection)"
erphost create-company --from "$ROOT/data/demo/wareneingang" --company "$COMPANY" >/dev/null
erphost run PURINV --company "$COMPANY" --quiet --menu 751 --input "$ROOT/data/demo/input/purinv-lieferschein.txt"
echo "-- invoice positions of LR-2026-0831 (receipt document, part, quantity, price)"
erphost records --company "$COMPANY" --type 128 --fields 4,6,7,19,59,51 | grep LS-2026-311
echo "-- the receipt with its invoiced quantity"
erphost records --company "$COMPANY" --type 22 --fields 10,53,24,73 | grep LS-2026-311
