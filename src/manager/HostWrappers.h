// Small owners over the entry classes' conventions, for hosts (and the
// tool): the raw calls stay as the system defines them, and these keep the
// two places where a caller can trip.
//
// - A capability passes to the manager only when SetContentsCapablity
//   returns 1; on 0 it is still the caller's. HandCapabilityTo releases the
//   owner exactly then.
// - ParseDataToOutlook returns 1 and a new record through a void** whose
//   type follows the item type; ParseRecord gives it as the owner of that
//   type, or null when not done.
//
// Results: HandCapabilityTo returns what SetContentsCapablity returned (1
// done, 0 not done). The thread state of a phone is set by its own scope
// object.
#pragma once

#include <memory>

#include "capability/ContentsCap.h"
#include "manager/SMLParseManager.h"
#include "platform/CString.h"
#include "records/ItemRecords.h"

using ContentsCapPtr = std::unique_ptr<CContentsCap>;

// Hands the capability to the manager. On 1 the manager's parser object owns
// it and cap is empty; on 0 (no capability, or a content type neither parser
// object takes) cap still owns it.
inline int HandCapabilityTo(CSMLParseManager& manager, ContentsCapPtr& cap) {
    const int result = manager.SetContentsCapablity(cap.get());
    if (result == 1) static_cast<void>(cap.release());
    return result;
}

// The item type whose records are of type R.
template <class R>
constexpr SYNC_ITEM_TYPE kItemTypeOf = SYNC_ITEM_CONTACT;
template <>
inline constexpr SYNC_ITEM_TYPE kItemTypeOf<CCalendarItem> = SYNC_ITEM_CALENDAR;
template <>
inline constexpr SYNC_ITEM_TYPE kItemTypeOf<CTaskItem> = SYNC_ITEM_TASK;
template <>
inline constexpr SYNC_ITEM_TYPE kItemTypeOf<CMemoItem> = SYNC_ITEM_MEMO;

// Parses a phone text into a new record of type R with either entry class
// (type: the item type, for R one of its records; SYNC_ITEM_CONTACT2 gives a
// CContactItem as SYNC_ITEM_CONTACT does). The record is the caller's; null
// when the manager did not convert the text. take, when given, records what
// the reader took (see ParseDataToOutlook); it stays the caller's.
template <class R, class Manager>
std::unique_ptr<R> ParseRecord(Manager& manager, SYNC_ITEM_TYPE type, const CString& text,
                               CTakeRecord* take = nullptr) {
    void* item = nullptr;
    if (manager.ParseDataToOutlook(type, text, &item, take) != 1 || item == nullptr) return nullptr;
    return std::unique_ptr<R>(static_cast<R*>(item));
}

template <class R, class Manager>
std::unique_ptr<R> ParseRecord(Manager& manager, const CString& text) {
    return ParseRecord<R>(manager, kItemTypeOf<R>, text);
}
