# DLVTRF: allocation run on the open sales-order lines (menu 453).
echo "== DLVTRF: allocation run, list P453, release and transfer to the external warehouses (menu 453)"
mkdir -p "$COMPANY/lager/HOST"
erphost run DLVTRF --company "$COMPANY" --quiet --menu 453 --input "$ROOT/data/demo/input/dlvtrf-lauf.txt"
liste=$(ls "$COMPANY"/print/*_DLVTRF_DLVTRF_*.txt 2>/dev/null | tail -n 1)
[ -n "$liste" ] && head -n 10 "$liste" | iconv -f CP850 -t UTF-8
echo "-- released positions (status, release mark, release date):"
erphost records --company "$COMPANY" --type 47 --key K26005 --fields 10,11,13,3,4,5
echo "-- host files and Viadat requests:"
ls "$COMPANY/lager/HOST"
[ -f "$COMPANY/dbsend/VIADAT.jsonl" ] && wc -l < "$COMPANY/dbsend/VIADAT.jsonl"
