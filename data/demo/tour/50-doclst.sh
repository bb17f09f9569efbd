# DOCLST: the order list of the demo company (menu 436) with the default
# selection; the head of the list printed on channel 1.
echo "== DOCLST: order list with addresses, positions, stock movements and totals (menu 436)"
# The list's orders and quotes join the demo company (the module tests keep
# the demo template free of documents).
erphost create-company --from "$ROOT/data/demo/belege" --company "$COMPANY" >/dev/null
erphost run DOCLST --company "$COMPANY" --quiet --menu 436 --input "$ROOT/data/demo/input/doclst-liste.txt"
liste=$(ls "$COMPANY"/print/*_DOCLST_DOCLST_K1.txt 2>/dev/null | head -1)
[ -n "$liste" ] && head -20 "$liste" | tr -d '\r\f' | { iconv -f CP850 -t UTF-8 2>/dev/null || cat; }
