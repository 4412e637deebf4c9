// Test helpers for the contact readers: an example model configuration whose
// invented model names each sit in the groups the readers test, a scope that
// installs it with a current model and restores the previous state, and
// whole-record comparison so that a stray write into another field fails.
#pragma once

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "models/ConfigA.h"
#include "records/ItemRecords.h"
#include "support/Files.h"
#include "support/PhoneScope.h"
#include "vobject/VCardParser.h"

namespace reader_test {

// Invented model names, one per reader decision.
inline constexpr const char* kPlain = "Plain-1";
inline constexpr const char* kSlot = "Slot-1";
inline constexpr const char* kCellSlot = "CellSlot-1";
inline constexpr const char* kHomeSlot = "HomeSlot-1";
inline constexpr const char* kInternetSlot = "InetSlot-1";
inline constexpr const char* kTypedInternet = "TypedInet-1";
inline constexpr const char* kMailService = "MailSvc-1";
inline constexpr const char* kHomeFirst = "HomeFirst-1";
inline constexpr const char* kExtendedCard = "Extended-1";
inline constexpr const char* kDepartment = "Dept-1";
inline constexpr const char* kNoRegion = "NoRegion-1";
inline constexpr const char* kSecondLine = "SecondLine-1";
// In two groups of one decision, to show which is tested first.
inline constexpr const char* kSlotAndHomeFirst = "SlotHomeFirst-1";
inline constexpr const char* kSlotAndSecondLine = "SlotSecondLine-1";
inline constexpr const char* kNoRegionAndSecondLine = "NoRegionSecondLine-1";

inline std::shared_ptr<const ModelConfiguration> ReaderModels() {
    auto config = std::make_shared<ModelConfiguration>();
    auto put = [&](ModelGroup group, std::vector<std::string> names) {
        for (auto& name : names) config->groups[size_t(group)].insert(name);
    };
    put(ModelGroup::SlotEmailModels, {kSlot, kSlotAndHomeFirst, kSlotAndSecondLine});
    put(ModelGroup::CellSlotEmailModels, {kCellSlot});
    put(ModelGroup::HomeSlotEmailModels, {kHomeSlot});
    put(ModelGroup::InternetSlotEmailModels, {kInternetSlot});
    put(ModelGroup::PhoneticNameModels, {kSlot, kSlotAndHomeFirst, kSlotAndSecondLine, kCellSlot, kHomeSlot, kInternetSlot});
    put(ModelGroup::TypedUrlModels, {kCellSlot, kHomeSlot, kInternetSlot});
    put(ModelGroup::TypedInternetEmailModels, {kTypedInternet});
    put(ModelGroup::MailServiceEmailModels, {kMailService});
    put(ModelGroup::HomeFirstEmailModels, {kHomeFirst, kSlotAndHomeFirst});
    put(ModelGroup::ExtendedCardModels, {kExtendedCard});
    put(ModelGroup::DepartmentModels, {kDepartment});
    put(ModelGroup::NoRegionAddressModels, {kNoRegion, kNoRegionAndSecondLine});
    put(ModelGroup::SecondLineAddressModels, {kSecondLine, kSlotAndSecondLine, kNoRegionAndSecondLine});
    return config;
}

// Installs the reader configuration and a current model for its lifetime;
// puts back what was there.
class ModelScope : public testsupport::PhoneScope {
public:
    ModelScope(PHONE_MODEL_ family, const char* model, std::int32_t orderedEmail = 0)
        : PhoneScope(testsupport::Phone(family, {}, {}, orderedEmail, model), ReaderModels()) {}
};

using testsupport::WithCrLf;

// A vCard around the given property lines, with CR LF line ends.
inline std::string Card(const std::string& lines) {
    return WithCrLf("BEGIN:VCARD\nVERSION:2.1\n" + lines + (lines.empty() || lines.back() == '\n' ? "" : "\n") +
                    "END:VCARD\n");
}

using Field = CString CContactItem::*;

inline const std::vector<std::pair<const char*, Field>>& ContactTextFields() {
    static const std::vector<std::pair<const char*, Field>> fields = {
        {"FirstName", &CContactItem::m_strFirstName},
        {"LastName", &CContactItem::m_strLastName},
        {"FullName", &CContactItem::m_strFullName},
        {"MobilePhone", &CContactItem::m_strMobilePhone},
        {"HomePhone", &CContactItem::m_strHomePhone},
        {"BusinessPhone", &CContactItem::m_strBusinessPhone},
        {"Pager", &CContactItem::m_strPager},
        {"HomeFax", &CContactItem::m_strHomeFax},
        {"HomeMobile", &CContactItem::m_strHomeMobile},
        {"BusinessFax", &CContactItem::m_strBusinessFax},
        {"OtherFax", &CContactItem::m_strOtherFax},
        {"Email1", &CContactItem::m_strEmail1},
        {"Email2", &CContactItem::m_strEmail2},
        {"Email3", &CContactItem::m_strEmail3},
        {"Email4", &CContactItem::m_strEmail4},
        {"Company", &CContactItem::m_strCompany},
        {"JobTitle", &CContactItem::m_strJobTitle},
        {"HomeUrl", &CContactItem::m_strHomeUrl},
        {"BusinessUrl", &CContactItem::m_strBusinessUrl},
        {"Note", &CContactItem::m_strNote},
        {"Department", &CContactItem::m_strDepartment},
        {"Nickname", &CContactItem::m_strNickname},
        {"LastNameYomi", &CContactItem::m_strLastNameYomi},
        {"FirstNameYomi", &CContactItem::m_strFirstNameYomi},
        {"BusinessMobile", &CContactItem::m_strBusinessMobile},
        {"HomeCity", &CContactItem::m_strHomeCity},
        {"HomeCountry", &CContactItem::m_strHomeCountry},
        {"HomePostalCode", &CContactItem::m_strHomePostalCode},
        {"HomeExtended", &CContactItem::m_strHomeExtended},
        {"HomeRegion", &CContactItem::m_strHomeRegion},
        {"HomeStreet", &CContactItem::m_strHomeStreet},
        {"BusinessCity", &CContactItem::m_strBusinessCity},
        {"BusinessCountry", &CContactItem::m_strBusinessCountry},
        {"BusinessPostalCode", &CContactItem::m_strBusinessPostalCode},
        {"BusinessExtended", &CContactItem::m_strBusinessExtended},
        {"BusinessRegion", &CContactItem::m_strBusinessRegion},
        {"BusinessStreet", &CContactItem::m_strBusinessStreet},
        {"PrimaryPhone", &CContactItem::m_strPrimaryPhone},
        {"Messenger", &CContactItem::m_strMessenger},
        {"Hobby", &CContactItem::m_strHobby},
        {"ItemKey", &CContactItem::m_strItemKey},
        {"Store1", &CContactItem::m_strStore1},
        {"Store2", &CContactItem::m_strStore2},
        {"Store3", &CContactItem::m_strStore3},
        {"Store4", &CContactItem::m_strStore4},
    };
    return fields;
}

// Expected text members by name; every member not named must be empty.
using Fields = std::map<std::string, std::string>;

inline Fields NonEmptyFields(const CContactItem& item) {
    Fields out;
    for (const auto& [name, field] : ContactTextFields())
        if (!(item.*field).IsEmpty()) out[name] = (item.*field).str();
    return out;
}

// Drops expectations of empty text, which the record cannot tell from its
// constructor value.
inline Fields NonEmpty(Fields fields) {
    std::erase_if(fields, [](const auto& kv) { return kv.second.empty(); });
    return fields;
}

// Parses one text with the model-driven entry; the parse must succeed.
inline std::unique_ptr<CContactItem> ReadContact(const std::string& text) {
    CVCardParser parser;
    auto item = std::make_unique<CContactItem>();
    EXPECT_EQ(0, parser.ParseToContact(CString(text), item.get()));
    return item;
}

}  // namespace reader_test
