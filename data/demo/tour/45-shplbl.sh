# SHPLBL: goods-issue notes and transport labels of order 5700 (menu 457).
echo "== SHPLBL: goods-issue notes and transport labels (menu 457)"
# The order with its goods-issue lines joins the demo company (the module
# tests keep the demo template free of documents).
erphost create-company --from "$ROOT/data/demo/etiketten" --company "$COMPANY" >/dev/null
erphost run SHPLBL --company "$COMPANY" --quiet --menu 457 --input "$ROOT/data/demo/input/shplbl-etiketten.txt"
echo "-- label number range NK457PN (last number drawn)"
erphost records --company "$COMPANY" --type 1 --key "NK457PN" --fields 1,2 --max 1
echo "-- goods-issue notes and transport labels"
for f in "$COMPANY"/print/*SHPLBL*_K2.txt; do [ -f "$f" ] && head -n 24 "$f"; done
