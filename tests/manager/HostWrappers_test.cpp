#include "manager/HostWrappers.h"

#include <gtest/gtest.h>

#include "capability/BuiltInCapability.h"
#include "support/PhoneScope.h"

using testsupport::Phone;
using testsupport::PhoneScope;

namespace {

// The owner lets go of the capability only when the manager took it.
TEST(HostWrappers, CapabilityPassesOnlyWhenTaken) {
    CSMLParseManager manager;
    ContentsCapPtr other(new CContentsCap);
    other->m_strContentType = "text/plain";
    CContentsCap* const otherRaw = other.get();
    EXPECT_EQ(0, HandCapabilityTo(manager, other));
    EXPECT_EQ(otherRaw, other.get());  // still ours, freed by the owner

    ContentsCapPtr vcard(CreateBuiltInVCardCapability());
    vcard->m_strContentType = "text/x-vcard";
    CContentsCap* const vcardRaw = vcard.get();
    EXPECT_EQ(1, HandCapabilityTo(manager, vcard));
    EXPECT_EQ(nullptr, vcard.get());
    EXPECT_EQ(vcardRaw, manager.m_vCard.GetCapability());

    ContentsCapPtr none;
    EXPECT_EQ(0, HandCapabilityTo(manager, none));
}

// A parsed record in its own type's owner, or null when not done.
TEST(HostWrappers, ParseRecordOwnsTheNewRecord) {
    PhoneScope model(Phone(PHONE_FAMILY_4, {}, {}, 0, "M"));
    CSMLParseManager manager;
    const std::unique_ptr<CContactItem> contact =
        ParseRecord<CContactItem>(manager, CString("BEGIN:VCARD\r\nN:Berg;Anna\r\nEND:VCARD\r\n"));
    ASSERT_NE(nullptr, contact);
    EXPECT_EQ(CString("Anna"), contact->m_strFirstName);
    const std::unique_ptr<CMemoItem> memo = ParseRecord<CMemoItem>(manager, CString("a memo"));
    ASSERT_NE(nullptr, memo);
    EXPECT_EQ(CString("a memo"), memo->m_strText);
    EXPECT_EQ(nullptr, ParseRecord<CContactItem>(manager, SYNC_ITEM_TYPE(9), CString("x")));
}

}  // namespace
