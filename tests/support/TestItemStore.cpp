// The item store's side of the filter classes, for tests that copy filters:
// a filter passes every item.
#include "manager/ExportedHelpers.h"

int CContactFilter::FilterApply(const DB_ITEM_INFO_*, void*) { return 1; }
int CCalendarFilter::FilterApply(const DB_ITEM_INFO_*, void*) { return 1; }
int CTaskFilter::FilterApply(const DB_ITEM_INFO_*, void*) { return 1; }
int CMemoFilter::FilterApply(const DB_ITEM_INFO_*, void*) { return 1; }
int CEMailFilter::FilterApply(const DB_ITEM_INFO_*, void*) { return 1; }
