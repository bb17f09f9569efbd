# DLVREV: the delivery of order 5100 is reversed (menu 459).
echo "== DLVREV: reversal of a delivered order line (menu 459)"
# The delivered order joins the demo company (the module tests keep the demo
# template free of documents).
erphost create-company --from "$ROOT/data/demo/lieferstorno" --company "$COMPANY" >/dev/null
erphost run DLVREV --company "$COMPANY" --quiet --menu 459 --input "$ROOT/data/demo/input/dlvrev-storno.txt"
echo "-- the movement, marked reversed; stock and disposition of the position"
erphost records --company "$COMPANY" --type 22 --index 2 --key "K  5100" --fields 1,5,6,19,24,41
erphost records --company "$COMPANY" --type 24 --key A-300 --fields 3,4,8
erphost records --company "$COMPANY" --type 23 --index 4 --key "K   5100" --fields 11,12,22,23,25,2
echo "-- contract and delivery note"
erphost records --company "$COMPANY" --type 143 --key 10001 --fields 1,4,9
erphost records --company "$COMPANY" --type 82 --fields 2,13
echo "-- reversal list"
for f in "$COMPANY"/print/*DLVREV*; do [ -f "$f" ] && head -n 8 "$f"; done
