# SLSDOC: a scripted user enters an order on the order menu (435): customer
# 10001, the customer's reference, one item line of 5 shafts W-100 priced
# from the customer's condition; the order is stored and the program left.
echo "== SLSDOC: order entry (435): customer 10001, 5 x W-100, stored"
erphost run SLSDOC --company "$COMPANY" --quiet --menu 435 --input "$ROOT/data/demo/input/slsdoc-order.txt"
echo "-- header (38): number from range NK400dis, customer, reference, value after reconciliation"
erphost records --company "$COMPANY" --type 38 --fields 1,13,19,90
echo "-- position (47): part, price from the condition, value less 5 %"
erphost records --company "$COMPANY" --type 47 --key K --fields 10,11,13,23,25
echo "-- disposition (23): part, warehouse, ordered and open quantity, discount"
erphost records --company "$COMPANY" --type 23 --index 4 --key K --fields 11,12,7,8,22,23,39
echo "-- committed quantities of part (6, field 34) and stock (24, field 12)"
erphost records --company "$COMPANY" --type 6 --key W-100 --fields 3,34 --max 1
erphost records --company "$COMPANY" --type 24 --key W-100 --fields 3,4,12 --max 1
echo "-- order statistics (142): the position's row and the month's summary"
erphost records --company "$COMPANY" --type 142 --fields 1,2,3,4,5,23
