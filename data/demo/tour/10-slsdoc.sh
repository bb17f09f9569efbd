# SLSDOC: the sales-document module starts on the order menu (435).
echo "== SLSDOC: sales documents, start-up on the order menu (435)"
erphost run SLSDOC --company "$COMPANY" --menu 435 --input "$ROOT/data/demo/input/slsdoc-start.txt"
