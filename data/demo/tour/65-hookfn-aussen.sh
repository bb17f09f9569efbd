# HOOKFN: the outside database of the shop-floor SQL imports. Posting code
# 922 imports customers and suppliers from it, 921 creates parts, 918/919
# mark calculation requests; ERP.INI [HOOKFN] SQLITE names the file.
echo "== HOOKFN: outside database of the SQL imports (posting codes 918-922), ext/aussen.db"
mkdir -p "$COMPANY/ext"
rm -f "$COMPANY/ext/aussen.db"
sqlite3 "$COMPANY/ext/aussen.db" < "$ROOT/data/demo/aussen/aussen.sql"
for t in KUNDE ADRESSEN EKALIEF EKAADR ARTIKEL SF_CalculationRequests; do
  printf '%-24s %s rows\n' "$t" "$(sqlite3 "$COMPANY/ext/aussen.db" "SELECT count(*) FROM $t")"
done
