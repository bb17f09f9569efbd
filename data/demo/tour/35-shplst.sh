# SHPLST: the shipping list of tour Nord on the printer (menu 451): the
# positions of order 4510001 are staged on the shipping stock place V-NORD
# through STKPST and the stock there is marked with the list's number.
echo "== SHPLST: shipping list of order 4510001 on the printer, goods staged on V-NORD (menu 451)"
# The tour's orders, parts, stock places and batches join the demo company.
erphost create-company --from "$ROOT/data/demo/versand" --company "$COMPANY" >/dev/null
erphost run SHPLST --company "$COMPANY" --quiet --menu 451 --today 2026-03-16 \
  --input "$ROOT/data/demo/input/shplst-versand.txt"
echo "-- stock records marked with the list's number (record 85, field 21), the number range:"
erphost records --company "$COMPANY" --type 85 --index 5 --key "VLP00000042" --fields 3,4,5,6,21
erphost records --company "$COMPANY" --type 1 --key "NK451VLP" --max 1
echo "-- the printed shipping list:"
head -n 12 "$(ls -t "$COMPANY"/print/*_SHPLST451_K2.txt | head -n 1)"
