// A record written through an entry class and the text read back, as a host
// does when it sends an item and later receives it again.
#pragma once

#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "manager/SMLParseManager.h"

namespace testsupport {

// Writes the record and reads the text back; the record read, or null when
// either way failed (the test has failed then). The text written goes to
// pText when given.
template <class RECORD, class MANAGER>
std::unique_ptr<RECORD> RoundTrip(MANAGER& manager, SYNC_ITEM_TYPE type, RECORD& record, std::string* pText = nullptr) {
    CPtrArray items;
    items.Add(&record);
    CString text;
    EXPECT_EQ(manager.LoadDataFromOutlook(type, items, text), 1);
    if (pText) *pText = text.str();
    void* back = nullptr;
    EXPECT_EQ(manager.ParseDataToOutlook(type, text, &back), 1) << text.str();
    return std::unique_ptr<RECORD>(static_cast<RECORD*>(back));
}

}  // namespace testsupport
