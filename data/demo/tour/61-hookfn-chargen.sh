# HOOKFN: the batch state sums and an assignment of the batch-managed part
# L-100 that the batch stock, state-sum, posting-initialisation and
# assignment functions of customer scripts post to.
echo "== HOOKFN: batch state sums of L-100 in warehouse 001 and its assignment to an order position"
erphost records --company "$COMPANY" --type 89 --key L-100 --fields 1,3,4,5
erphost records --company "$COMPANY" --type 90 --key L-100 --index 2 --fields 3,4,5,6,11,12,22
