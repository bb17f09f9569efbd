# SLSDOC header change: the order of step 10 is opened by its customer in
# change mode, its delivery date is changed and, after the question Q435007,
# carried into the open positions and their dispo records.
echo "== SLSDOC: header change (435): customer 10001's order, new delivery date into its positions"
erphost run SLSDOC --company "$COMPANY" --quiet --menu 435 --input "$ROOT/data/demo/input/slsdoc-termin.txt"
echo "-- header (38): number, customer, delivery date"
erphost records --company "$COMPANY" --type 38 --fields 1,13,28
echo "-- position (47): delivery date of each open position"
erphost records --company "$COMPANY" --type 47 --key K --fields 10,11,13,54
echo "-- disposition (23): scheduled date"
erphost records --company "$COMPANY" --type 23 --index 4 --key K --fields 11,12,7,31
