# ORDIMP, delivery schedule with metal surcharge: the order file of
# data/demo/lieferabruf (customer 10001, the frame R-100 and the bracket
# R-200) is imported with that folder's description files; command 260
# writes a metal surcharge line (kind Z, sub-positions 10 and 20) for the
# copper and the brass in the frame, priced from the metal quotations.
echo "== ORDIMP: delivery schedule with metal surcharge lines (menu 448)"
erphost create-company --from "$ROOT/data/demo/lieferabruf" --company "$COMPANY" >/dev/null
mkdir -p "$COMPANY/EDI"
cp "$ROOT"/data/demo/lieferabruf/ERKENN.INF "$ROOT"/data/demo/lieferabruf/MOVE.INF \
   "$ROOT"/data/demo/lieferabruf/EDI.INF "$COMPANY/EDI/"
erphost run ORDIMP --company "$COMPANY" --quiet --menu 448 --input "$ROOT/data/demo/input/ordimp-start.txt"
echo "-- positions of order 4700021: items and their metal lines (weight in g, value)"
erphost records --company "$COMPANY" --type 47 --key K4700021 --fields 1,11,12,13,39,28
