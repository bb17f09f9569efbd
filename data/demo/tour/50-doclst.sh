# Sales document list: the orders of the demo company, printed on channel 1.
echo "== DOCLST: order list with positions, stock movements and totals"
erphost run DOCLST --company "$COMPANY" --quiet --menu 436 --input "$ROOT/data/demo/input/doclst-liste.txt"
liste=$(ls "$COMPANY"/print/*_DOCLST_DOCLST_K1.txt 2>/dev/null | head -1)
[ -n "$liste" ] && head -20 "$liste"
