// A phone's own phone book sent back: a record with every member set to a
// value of its own is written for a phone with config/capability-full.xml
// and read back with the same family and model. Every member the layout
// writes comes back in that member; the table below lists, per layout, the
// members it has no line of their own for, the only ones allowed to differ.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "WriterTestSupport.h"
#include "capability/QuotedPrintable.h"
#include "manager/SMLParseManager.h"
#include "pimconv/DevInfLoader.h"
#include "support/RecordMemberSupport.h"

using namespace writertest;

namespace {

using C = CContactItem;
using Names = std::set<std::string>;

bool IsNumber(const std::string& name) {
    return name.find("Phone") != std::string::npos || name.find("Fax") != std::string::npos ||
           name.find("Mobile") != std::string::npos || name == "pager";
}

// The item store's own members never travel.
bool StoreOnly(const std::string& name) { return name == "itemKey" || name.rfind("store", 0) == 0; }

// A value no other member's value contains, short enough for every limit.
std::string ValueOf(const std::string& name, int i) {
    const std::string n = std::to_string(10 + i);
    if (IsNumber(name)) return "55" + n + "7";
    if (name.rfind("email", 0) == 0) return "m" + n + "q@d" + n + ".example";
    if (name.find("Url") != std::string::npos) return "http://u" + n + ".example";
    return "V" + n + "k";
}

void FullRecord(C& c) {
    int i = 0;
    for (const auto& [name, member] : TextMembers<C>())
        if (!StoreOnly(name)) c.*member = ValueOf(name, i++).c_str();
    c.m_dtBirthday = DateTimeValue(OleDate(1980, 5, 17));
}

// The text of the written values: each line's value, quoted-printable undone.
std::string WrittenValues(const std::string& text) {
    std::istringstream in(text);
    std::string all;
    for (std::string line; std::getline(in, line);) {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        const size_t colon = line.find(':');
        if (colon == std::string::npos) continue;
        std::string value = line.substr(colon + 1);
        if (line.substr(0, colon).find("QUOTED-PRINTABLE") != std::string::npos)
            value = DecodeQP(CString(value.c_str())).str();
        all += value + "\n";
    }
    return all;
}

struct Layout {
    const char* name;
    Phone phone;
    Names unwritten;  // members the layout has no line of their own for
};

void PrintTo(const Layout& l, std::ostream* os) { *os << l.name; }

CSMLParseManager* FullCapabilityManager(CSMLParseManager& manager) {
    pimconv::DevInfCapabilities caps;
    std::string error;
    EXPECT_TRUE(pimconv::LoadDevInfFile(std::string(PIMCONV_SOURCE_DIR) + "/config/capability-full.xml", caps, error))
        << error;
    if (caps.vcard) manager.SetContentsCapablity(caps.vcard.release());
    return &manager;
}

}  // namespace

class SamePhone : public testing::TestWithParam<Layout> {};

TEST_P(SamePhone, EveryWrittenMemberComesBackInItsMember) {
    const Layout& row = GetParam();
    PhoneScope scope(row.phone);
    CSMLParseManager manager;
    ASSERT_EQ(manager.SetModelInfo(&scope.Model()), 1);
    FullCapabilityManager(manager);

    C original;
    FullRecord(original);
    CPtrArray records;
    records.Add(&original);
    CString text;
    ASSERT_EQ(manager.LoadDataFromOutlook(SYNC_ITEM_CONTACT, records, text), 1);
    void* parsed = nullptr;
    ASSERT_EQ(manager.ParseDataToOutlook(SYNC_ITEM_CONTACT, text, &parsed), 1);
    std::unique_ptr<C> back(static_cast<C*>(parsed));
    const std::string written = WrittenValues(text.str());

    std::string wrong, unwritten;
    for (const auto& [name, member] : TextMembers<C>()) {
        const std::string value = (original.*member).str();
        if (StoreOnly(name) || row.unwritten.count(name)) continue;
        if (written.find(value) == std::string::npos) {
            unwritten += std::string(" ") + name;
            continue;
        }
        const std::string got = (back.get()->*member).str();
        if (got != value) wrong += std::string(name) + ": read \"" + got + "\", want \"" + value + "\"\n";
    }
    EXPECT_EQ(unwritten, "") << "members the table says are written, not in the text:\n" << text.str();
    EXPECT_EQ(wrong, "") << text.str();
    if (written.find("19800517") != std::string::npos || written.find("1980-05-17") != std::string::npos) {
        EXPECT_EQ(back->m_dtBirthday.m_dt, original.m_dtBirthday.m_dt);
    }
}

namespace {

using G = ModelGroup;

Names Join(std::initializer_list<Names> parts) {
    Names all;
    for (const Names& p : parts) all.insert(p.begin(), p.end());
    return all;
}

const Names kAddresses = {"homeStreet",     "homeExtended",   "homeCity",           "homeRegion",
                          "homePostalCode", "homeCountry",    "businessStreet",     "businessExtended",
                          "businessCity",   "businessRegion", "businessPostalCode", "businessCountry"};

bool In(const Phone& phone, G group) {
    return std::find(phone.groups.begin(), phone.groups.end(), group) != phone.groups.end();
}

// The table: per layout, the members it has no line of their own for.
Names Unwritten(const Phone& phone) {
    const bool platform = !phone.predicates.empty();
    if (phone.family == PHONE_MODEL_HSP)
        return {"fullName",   "pager",    "homeFax",      "homeMobile",    "otherFax",  "email3", "email4",
                "department", "nickname", "lastNameYomi", "firstNameYomi", "messenger", "hobby"};
    if (phone.family == PHONE_FAMILY_4) {
        if (!In(phone, G::ExtendedCardModels))
            return Join({kAddresses,
                         {"fullName", "homeFax", "homeMobile", "otherFax", "email3", "email4", "company", "jobTitle",
                          "homeUrl", "businessUrl", "department", "nickname", "lastNameYomi", "firstNameYomi",
                          "businessMobile", "messenger", "hobby"}});
        // One of the web pages: the work one on the work-URL models.
        return {"fullName",
                "email4",
                "lastNameYomi",
                "firstNameYomi",
                "messenger",
                "hobby",
                In(phone, G::WorkUrlFamily4Models) ? "homeUrl" : "businessUrl"};
    }
    if ((phone.family == PHONE_FAMILY_0 || phone.family == PHONE_FAMILY_1) && !platform) {
        Names basic = {"fullName",     "pager",         "homeFax",        "homeMobile", "otherFax",
                       "email4",       "company",       "jobTitle",       "department", "nickname",
                       "lastNameYomi", "firstNameYomi", "businessMobile", "messenger",  "hobby"};
        if (!In(phone, G::EarlyBirthdayModels)) basic.insert(kAddresses.begin(), kAddresses.end());
        if (In(phone, G::MessengerModels)) basic.erase("messenger");
        if (In(phone, G::SingleEmailModels)) basic.insert({"email2", "email3"});
        return basic;
    }
    Names general = {"pager",        "homeMobile",    "otherFax",  "email4", "department",
                     "lastNameYomi", "firstNameYomi", "messenger", "hobby"};
    if (phone.orderedEmail) general.erase("email4");
    if (In(phone, G::VideoPhoneModels)) general.erase("pager");
    if (In(phone, G::DepartmentWritingModels)) general.erase("department");
    if (In(phone, G::PhoneticNameModels)) {
        general.erase("lastNameYomi");
        general.erase("firstNameYomi");
    }
    if (In(phone, G::TypedUrlModels)) general.erase("hobby");
    if (In(phone, G::CellSlotEmailModels) || In(phone, G::HomeSlotEmailModels)) general.insert("fullName");
    if (In(phone, G::SlotEmailModels)) {
        // One text of the parts in the street component, the postal code
        // in its own.
        general.insert(kAddresses.begin(), kAddresses.end());
        general.erase("homePostalCode");
        general.erase("businessPostalCode");
    } else if (In(phone, G::NoRegionAddressModels)) {
        general.insert({"homeRegion", "businessRegion"});
    }
    return general;
}

std::vector<Layout> Layouts() {
    std::vector<Layout> rows;
    static std::vector<std::string> names;  // the rows' names live as long as the rows
    names.reserve(1000);
    const auto add = [&](std::string name, Phone phone) {
        names.push_back(std::move(name));
        rows.push_back({names.back().c_str(), phone, Unwritten(phone)});
    };
    const struct {
        PHONE_MODEL_ family;
        const char* name;
        std::vector<ModelPredicate> predicates;
    } families[] = {
        {PHONE_FAMILY_0, "Family0", {}},
        {PHONE_FAMILY_1, "Family1", {}},
        {PHONE_FAMILY_0, "Family0Platform", {ModelPredicate::IsTarn3OfQuillBased}},
        {PHONE_FAMILY_1, "Family1Platform", {ModelPredicate::IsTarn25OfQuillBased}},
        {PHONE_FAMILY_2, "Family2", {}},
        {PHONE_FAMILY_3, "Family3", {}},
        {PHONE_FAMILY_4, "Family4", {}},
        {PHONE_FAMILY_5, "Family5", {}},
        {PHONE_MODEL_HSP, "HSP", {}},
    };
    // Every group the contact writers and readers ask, alone and with the
    // ordered e-mail setting, and no group at all.
    for (const auto& f : families) {
        for (int ordered = 0; ordered < 2; ++ordered) {
            const std::string suffix = ordered ? "Ordered" : "";
            add(f.name + std::string("NoGroup") + suffix, Phone(f.family, {}, f.predicates, ordered));
            for (int g = int(G::ExtendedCardModels); g < int(G::Count); ++g)
                add(f.name + std::string("_") + ModelGroupKey(G(g)) + suffix,
                    Phone(f.family, {G(g)}, f.predicates, ordered));
        }
    }
    // Groups that meet in real models: an extended card with the work URL,
    // second-line addresses and the department; an early-birthday model
    // with standard-order addresses and the messenger.
    add("Family4ExtendedCardWorkUrl", Phone(PHONE_FAMILY_4, {G::ExtendedCardModels, G::WorkUrlFamily4Models,
                                                             G::SecondLineAddressModels, G::DepartmentModels}));
    add("Family0EarlyBirthdayStandardAddresses",
        Phone(PHONE_FAMILY_0, {G::EarlyBirthdayModels, G::MessengerModels, G::StandardLayoutHomeAddressModels,
                               G::StandardLayoutBusinessAddressModels, G::SecondLineAddressModels}));
    add("Family1EarlyBirthdayHomeStandard",
        Phone(PHONE_FAMILY_1, {G::EarlyBirthdayModels, G::StandardLayoutHomeAddressModels}));
    add("Family2CellSlotPhoneticTypedUrl", Phone(PHONE_FAMILY_2,
                                                 {G::CellSlotEmailModels, G::PhoneticNameModels, G::TypedUrlModels,
                                                  G::SecondLineAddressModels, G::DepartmentWritingModels},
                                                 {}, 1));
    return rows;
}

}  // namespace

INSTANTIATE_TEST_SUITE_P(ContactWriter, SamePhone, testing::ValuesIn(Layouts()),
                         [](const testing::TestParamInfo<Layout>& info) { return std::string(info.param.name); });
