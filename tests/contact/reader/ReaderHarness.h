// Test helpers for the contact readers: an example model configuration whose
// invented model names each sit in the groups the readers test, a scope that
// installs it with a current model and restores the previous state, and
// whole-record comparison so that a stray write into another field fails.
#pragma once

#include <gtest/gtest.h>

#include <cctype>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "models/ConfigA.h"
#include "records/ItemRecords.h"
#include "support/Files.h"
#include "support/PhoneScope.h"
#include "support/RecordMemberSupport.h"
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
    put(ModelGroup::PhoneticNameModels,
        {kSlot, kSlotAndHomeFirst, kSlotAndSecondLine, kCellSlot, kHomeSlot, kInternetSlot});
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

// The text members by the names the expectations use: the record JSON
// name with a capital ("FirstName", "Store1").
inline const std::vector<std::pair<std::string, Field>>& ContactTextFields() {
    static const std::vector<std::pair<std::string, Field>> fields = [] {
        std::vector<std::pair<std::string, Field>> out;
        for (const auto& [name, member] : TextMembers<CContactItem>()) {
            std::string capital = name;
            capital[0] = char(std::toupper(static_cast<unsigned char>(capital[0])));
            out.emplace_back(capital, member);
        }
        return out;
    }();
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
