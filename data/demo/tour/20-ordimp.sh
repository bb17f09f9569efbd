# ORDIMP: the order import reads the demo EDI file (a header line and two
# position lines) with the demo recognition and MOVE files (menu 448).
echo "== ORDIMP: order import of an EDI file with description files (menu 448)"
mkdir -p "$COMPANY/EDI"
cp "$ROOT"/data/demo/input/ordimp/ERKENN.INF "$ROOT"/data/demo/input/ordimp/MOVE.INF \
   "$ROOT"/data/demo/input/ordimp/EDI.INF "$COMPANY/EDI/"
erphost run ORDIMP --company "$COMPANY" --quiet --menu 448 --input "$ROOT/data/demo/input/ordimp-start.txt"
echo "-- order header and position written"
erphost records --company "$COMPANY" --type 38 --key 4700001 --fields 1,13,10,6,7
erphost records --company "$COMPANY" --type 47 --key K4700001 --fields 10,11,13,3,23,25
echo "-- error log (the unknown part Z-999)"
cat "$COMPANY/EDI/EDI-FEHL.LOG"
echo "-- generation log (first characters)"
cut -c1-40 "$COMPANY/EDI/EDI-GEN.LOG"
echo "-- protocol list"
for liste in "$COMPANY"/print/*_ORDIMP_ORDIMP448_K0.txt; do head -n 12 "$liste"; done
