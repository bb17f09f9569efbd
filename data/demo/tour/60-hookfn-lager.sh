# HOOKFN: the storage places, place stock and batches of warehouse 001 that
# the stock and storage-place script functions and the putaway and
# withdrawal strategies of customer scripts work on.
echo "== HOOKFN: storage places of warehouse 001 and the place stock of the batch-managed part L-100"
erphost records --company "$COMPANY" --type 84 --key 001 --fields 2,11,16,18
erphost records --company "$COMPANY" --type 85 --key L-100 --fields 3,4,6,7
erphost records --company "$COMPANY" --type 88 --key L-100 --fields 3,4,16
