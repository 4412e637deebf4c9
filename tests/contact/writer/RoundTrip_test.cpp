// A contact written for a phone and read back through the manager keeps
// every field that the phone's layout writes and its reader reads the same
// way. Each row names the fields that come back as written and, with the
// reason, those that come back otherwise; every other field comes back
// empty (the layout does not write it, or the reader does not read it).
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <memory>
#include <sstream>

#include "WriterTestSupport.h"
#include "manager/SMLParseManager.h"
#include "support/RecordMemberSupport.h"

using namespace writertest;

namespace {

using C = CContactItem;

// Pairs a member's record JSON name with a pointer to that member, so one loop can read the same
// field from the contact written and the contact read back. Only the name's pointer is stored, so
// its text must outlive the list.
struct Field {
    const char* name;
    CString C::*member;
};

// Every text member of the contact, by its record JSON name.
const std::vector<Field> kFields = [] {
    // Runs once, during static initialisation. The order TextMembers gives is also the order of
    // the fields in the failure report and in Describe.
    std::vector<Field> fields;
    for (const auto& [name, member] : TextMembers<C>()) fields.push_back({name, member});
    return fields;
}();

// Distinct values, none of them long enough to be cut by any layout (except
// where a row says so), with non-ASCII text and a line break.
void FullRecord(C& c) {
    c.m_strFirstName = "Jane";
    // The two escaped bytes are é in UTF-8. The comparison is byte for byte, so the name must
    // survive any encoding on the way out and decoding on the way in.
    c.m_strLastName = "Do\xC3\xA9";
    c.m_strFullName = "Jane Do\xC3\xA9";
    // Each number differs from the others, so one that lands in the wrong member shows up. If the
    // home fax "0505" came back as the other fax in a row that keeps homeFax, homeFax would read
    // empty and otherFax would read "0505" where the row wants nothing, giving two mismatches.
    c.m_strMobilePhone = "0101";
    c.m_strHomePhone = "0202";
    c.m_strBusinessPhone = "0303";
    c.m_strPager = "0404";
    c.m_strHomeFax = "0505";
    c.m_strHomeMobile = "0606";
    c.m_strBusinessFax = "0707";
    c.m_strOtherFax = "0808";
    c.m_strBusinessMobile = "0909";
    c.m_strPrimaryPhone = "0100";
    // The four addresses differ in their first letter, which shows whether an address came back in
    // its own e-mail member or in a neighbour's. A row that keeps only email1 and email2 also
    // demands that email3 and email4 stay empty.
    c.m_strEmail1 = "w@x.example";
    c.m_strEmail2 = "h@x.example";
    c.m_strEmail3 = "i@x.example";
    c.m_strEmail4 = "f@x.example";
    c.m_strCompany = "Acme";
    c.m_strDepartment = "Sales";
    c.m_strJobTitle = "Boss";
    c.m_strNickname = "JD";
    c.m_strHomeUrl = "http://h.example";
    c.m_strBusinessUrl = "http://w.example";
    // Holds a CR LF pair and a four-byte UTF-8 character. Every row lists the note as kept, so
    // both must come back byte for byte, with the line break still as CR LF.
    c.m_strNote = "Line 1\r\nLine \xF0\x9F\x98\x80";
    c.m_strLastNameYomi = "Do";
    c.m_strFirstNameYomi = "Ja";
    // The GeneralSlotEmail row spells out the home and business parts joined as country, region,
    // city, street and extended address, so changing one of these values means changing that row's
    // expected text too.
    c.m_strHomeStreet = "1 Home St";
    c.m_strHomeExtended = "Flat 2";
    c.m_strHomeCity = "Hometown";
    c.m_strHomeRegion = "HR";
    c.m_strHomePostalCode = "11111";
    c.m_strHomeCountry = "Homeland";
    c.m_strBusinessStreet = "2 Work Rd";
    c.m_strBusinessExtended = "Floor 3";
    c.m_strBusinessCity = "Worktown";
    c.m_strBusinessRegion = "WR";
    c.m_strBusinessPostalCode = "22222";
    c.m_strBusinessCountry = "Workland";
    // Midnight on 17 May 1980 is OLE day 29358, a whole number with no time fraction, so the test
    // can compare the double for exact equality.
    c.m_dtBirthday = DateTimeValue(OleDate(1980, 5, 17));
    c.m_strMessenger = "im1";
    c.m_strHobby = "Chess";
    // Must not be 0, because 0 is what the rows that do not keep the sensitivity expect to read
    // back.
    c.m_nSensitivity = 1;
}

// One row of the table: a phone, its capability and what the read-back contact must hold. The rows
// fill it by position, so a new member belongs at the end with a default; inserted earlier, it
// would shift the values of the existing rows.
struct RoundTrip {
    // Also becomes the last part of the test's name, so it must be unique among the rows and use
    // only letters, digits and underscores, as GoogleTest requires.
    const char* name;
    Phone phone;
    Cap cap;
    // Record JSON names, spelled exactly as in kFields. The test looks up each field here and not
    // the reverse, so a name that matches no field has no effect, and the field it was meant for
    // is expected to be empty.
    std::vector<std::string> kept;
    // Maps a field's JSON name to the exact text it must come back with. An entry here wins over
    // the same name in kept.
    std::map<std::string, std::string> changed;
    // Leaving this false is itself a check: the birthday must then come back as kNoDateValue. The
    // Basic and BasicMailService rows rely on this default.
    bool birthdayKept = false;
    // Comes after birthdayKept, so a row that sets it has to spell out the birthday flag as well:
    // the two rows ending in "true, true" keep both.
    bool sensitivityKept = false;
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the same namespace as
// RoundTrip. Without it a failing row would be printed as raw bytes.
void PrintTo(const RoundTrip& r, std::ostream* os) { *os << r.name; }

// Lists the non-empty text fields as name=value lines, then the birthday's raw value and status
// and the sensitivity. These last two are not text members, so the loop over kFields does not
// reach them.
std::string Describe(const C& c) {
    std::ostringstream os;
    for (const Field& f : kFields)
        if (!(c.*f.member).IsEmpty()) os << f.name << "=" << (c.*f.member).str() << "\n";
    os << "birthday=" << c.m_dtBirthday.m_dt << "/" << c.m_dtBirthday.m_status << " sensitivity=" << c.m_nSensitivity;
    return os.str();
}

}  // namespace

// Holds no state of its own: each row builds its phone scope, manager and records inside the test
// body, so nothing is passed from row to row through the fixture.
class ContactRoundTrip : public testing::TestWithParam<RoundTrip> {};

// Writes the full record to text with one manager, parses that text with the same manager, then
// compares each text member, the birthday and the sensitivity with what the row expects.
TEST_P(ContactRoundTrip, KeepsWhatTheLayoutWritesAndReads) {
    const RoundTrip& row = GetParam();
    // Declared before the manager so that it is destroyed after it: the manager is given a pointer
    // to this scope's model, and writing and reading both need the phone installed.
    PhoneScope scope(row.phone);
    CSMLParseManager manager;
    // The setup steps use ASSERT because a manager without its model or capability would make the
    // later comparisons meaningless.
    ASSERT_EQ(manager.SetModelInfo(&scope.Model()), 1);
    ASSERT_EQ(manager.SetContentsCapablity(BuildCap(row.cap)), 1);

    C original;
    FullRecord(original);
    CPtrArray records;
    // Adds only the address of the local record. The array does not own it, and the record is
    // needed again below as the source of the expected values.
    records.Add(&original);
    CString text;
    ASSERT_EQ(manager.LoadDataFromOutlook(SYNC_ITEM_CONTACT, records, text), 1);

    void* parsed = nullptr;
    // The same manager, and so the same model and capability, reads the text it has just written.
    // A failed parse prints that text.
    ASSERT_EQ(manager.ParseDataToOutlook(SYNC_ITEM_CONTACT, text, &parsed), 1) << text.str();
    // The parser hands back the contact as an untyped pointer. It must be cast to its real type
    // before it is owned, since deleting through void* would not run the destructor.
    std::unique_ptr<C> back(static_cast<C*>(parsed));
    // Attaches the written text and the contact read back to each failure from here on. It has to
    // follow the parse because it dereferences the result.
    SCOPED_TRACE("written:\n" + text.str() + "read:\n" + Describe(*back));

    // One report of every field that differs, so a failing row shows them all.
    std::string mismatches;
    // The expected text starts empty for each field, so a field that the row names in neither list
    // must come back empty.
    for (const Field& f : kFields) {
        std::string expected;
        // The changed map is asked first, then the kept list. In the GeneralSlotEmail row
        // homeStreet is found here and expects "HomelandHRHometown1 Home StFlat 2", while
        // homePostalCode falls through to kept and expects the original "11111".
        if (auto it = row.changed.find(f.name); it != row.changed.end())
            expected = it->second;
        else if (std::find(row.kept.begin(), row.kept.end(), f.name) != row.kept.end())
            expected = (original.*f.member).str();
        // Goes through get() because unique_ptr has no operator for pointers to members.
        const std::string actual = (back.get()->*f.member).str();
        if (actual != expected)
            mismatches += std::string(f.name) + ": read \"" + actual + "\", want \"" + expected + "\"\n";
    }
    // Does not stop the test on failure, so the birthday and sensitivity checks below still run
    // and report.
    EXPECT_EQ(mismatches, "");
    if (row.birthdayKept) {
        EXPECT_EQ(back->m_dtBirthday.m_dt, original.m_dtBirthday.m_dt);
        // The status is checked apart from the value, so a right number marked as anything but
        // valid still fails.
        EXPECT_EQ(back->m_dtBirthday.m_status, DateTimeValue::valid);
    } else {
        EXPECT_EQ(back->m_dtBirthday.m_dt, kNoDateValue);
    }
    EXPECT_EQ(back->m_nSensitivity, row.sensitivityKept ? 1 : 0);
}

// Field names of the rows.
namespace {

const std::vector<std::string> kNames = {"firstName", "lastName"};
// The names have to match the record JSON names letter for letter, because the test compares them
// as strings.
const std::vector<std::string> kHomeAddress = {"homeStreet", "homeExtended",   "homeCity",
                                               "homeRegion", "homePostalCode", "homeCountry"};
const std::vector<std::string> kBusinessAddress = {"businessStreet", "businessExtended",   "businessCity",
                                                   "businessRegion", "businessPostalCode", "businessCountry"};

// Appends the lists in the order given and keeps duplicates, which do no harm here because the
// test only asks whether a name is present.
std::vector<std::string> Join(std::initializer_list<std::vector<std::string>> parts) {
    std::vector<std::string> all;
    for (const auto& p : parts) all.insert(all.end(), p.begin(), p.end());
    return all;
}

// Takes the list by value, so the shared list passed in stays as it was. A name that is not in the
// list is passed over. For GeneralNoRegion the twelve address names lose homeRegion and
// businessRegion, leaving ten.
std::vector<std::string> Without(std::vector<std::string> names, std::initializer_list<const char*> drop) {
    for (const char* d : drop) names.erase(std::remove(names.begin(), names.end(), d), names.end());
    return names;
}

// Must stay below the two lists it joins: objects at namespace scope in one source file are
// initialised in the order they are defined, so placed higher it would read lists not yet built.
const std::vector<std::string> kAddresses = Join({kHomeAddress, kBusinessAddress});

}  // namespace

INSTANTIATE_TEST_SUITE_P(
    ContactWriter, ContactRoundTrip,
    testing::Values(
        // EMAIL;PREF;INTERNET is read as an untyped address into e-mail 1,
        // and e-mail 2's EMAIL;PREF;WORK, finding e-mail 1 taken, into the
        // next free e-mail member.
        RoundTrip{"Family4",
                  {PHONE_FAMILY_4},
                  FullCap(),
                  Join({kNames,
                        {"mobilePhone", "homePhone", "businessPhone", "pager", "businessFax", "note", "primaryPhone",
                         "email1", "email2"}}),
                  {},
                  true},
        // The four extra numbers, the department and the extended address
        // (in component 1) are read where this layout writes them.
        RoundTrip{"Family4ExtendedCard",
                  {PHONE_FAMILY_4, {ModelGroup::ExtendedCardModels}},
                  FullCap(),
                  Join({kNames,
                        kAddresses,
                        {"department"},
                        {"homePhone", "businessPhone", "pager", "businessMobile", "primaryPhone", "email1", "email2",
                         "email3", "note", "company", "jobTitle", "nickname", "homeUrl", "mobilePhone", "homeMobile",
                         "businessFax", "homeFax", "otherFax"}}),
                  {},
                  true},
        RoundTrip{"Family4ExtendedCardSecondLineDepartment",
                  {PHONE_FAMILY_4,
                   {ModelGroup::ExtendedCardModels, ModelGroup::WorkUrlFamily4Models,
                    ModelGroup::SecondLineAddressModels, ModelGroup::DepartmentModels}},
                  FullCap(),
                  Join({kNames,
                        kAddresses,
                        {"homePhone", "businessPhone", "pager", "businessMobile", "primaryPhone", "email1", "email2",
                         "email3", "note", "company", "department", "jobTitle", "nickname", "businessUrl",
                         "mobilePhone", "homeMobile", "businessFax", "homeFax", "otherFax"}}),
                  {},
                  true},
        // Three bare EMAIL lines are read for e-mail 1, each later one into
        // the next free e-mail member.
        RoundTrip{"Basic",
                  {PHONE_FAMILY_0},
                  FullCap(),
                  Join({kNames,
                        {"mobilePhone", "homePhone", "businessPhone", "businessFax", "primaryPhone", "note", "homeUrl",
                         "businessUrl", "email1", "email2", "email3"}}),
                  {}},
        RoundTrip{"BasicEarlyBirthdayMessengerTypedInternet",
                  {PHONE_FAMILY_1,
                   {ModelGroup::EarlyBirthdayModels, ModelGroup::MessengerModels,
                    ModelGroup::StandardLayoutHomeAddressModels, ModelGroup::StandardLayoutBusinessAddressModels,
                    ModelGroup::SecondLineAddressModels, ModelGroup::TypedInternetEmailModels}},
                  FullCap(),
                  Join({kNames,
                        kAddresses,
                        {"mobilePhone", "homePhone", "businessPhone", "businessFax", "primaryPhone", "email1", "email2",
                         "email3", "note", "homeUrl", "businessUrl", "messenger"}}),
                  {},
                  true},
        RoundTrip{"BasicMailService",
                  {PHONE_FAMILY_0, {ModelGroup::MailServiceEmailModels}},
                  FullCap(),
                  Join({kNames,
                        {"mobilePhone", "homePhone", "businessPhone", "businessFax", "primaryPhone", "email1", "email2",
                         "email3", "note", "homeUrl", "businessUrl"}}),
                  {}},
        // EMAIL;INTERNET is read as an untyped address for e-mail 1 and,
        // finding it taken, goes to e-mail 3. The same holds for the rows of
        // this layout below.
        RoundTrip{"General",
                  {PHONE_FAMILY_2},
                  FullCap(),
                  Join({kNames,
                        kAddresses,
                        {"fullName", "mobilePhone", "homePhone", "businessPhone", "businessFax", "homeFax",
                         "businessMobile", "primaryPhone", "email1", "email2", "email3", "company", "jobTitle",
                         "nickname", "homeUrl", "businessUrl", "note"}}),
                  {},
                  true},
        RoundTrip{"PlatformBasedFamily0",
                  {PHONE_FAMILY_0, {}, {ModelPredicate::IsTarn3OfQuillBased}},
                  FullCap(),
                  Join({kNames,
                        kAddresses,
                        {"fullName", "mobilePhone", "homePhone", "businessPhone", "businessFax", "homeFax",
                         "businessMobile", "primaryPhone", "email1", "email2", "email3", "company", "jobTitle",
                         "nickname", "homeUrl", "businessUrl", "note"}}),
                  {},
                  true},
        RoundTrip{"GeneralDepartmentVideo",
                  {PHONE_FAMILY_3,
                   {ModelGroup::DepartmentWritingModels, ModelGroup::DepartmentModels, ModelGroup::VideoPhoneModels}},
                  FullCap(),
                  Join({kNames,
                        kAddresses,
                        {"fullName", "mobilePhone", "homePhone", "businessPhone", "businessFax", "homeFax",
                         "businessMobile", "primaryPhone", "pager", "email1", "email2", "email3", "company",
                         "department", "jobTitle", "nickname", "homeUrl", "businessUrl", "note"}}),
                  {},
                  true},
        // The slot reader reads the single-string address's joined text as
        // the street.
        RoundTrip{
            "GeneralSlotEmail",
            {PHONE_FAMILY_2, {ModelGroup::SlotEmailModels, ModelGroup::PhoneticNameModels}},
            FullCap(),
            Join({kNames,
                  {"fullName",    "lastNameYomi",   "firstNameYomi",     "mobilePhone",  "homePhone", "businessPhone",
                   "businessFax", "homeFax",        "businessMobile",    "primaryPhone", "email1",    "email2",
                   "email3",      "company",        "jobTitle",          "nickname",     "homeUrl",   "businessUrl",
                   "note",        "homePostalCode", "businessPostalCode"}}),
            {
                {"homeStreet", "HomelandHRHometown1 Home StFlat 2"},
                {"businessStreet", "WorklandWRWorktown2 Work RdFloor 3"},
            },
            true},
        // Ordered e-mail on: the reader lists the addresses in text order,
        // so all four come back. X-HOBBY and X-CLASS are read back.
        RoundTrip{"GeneralCellSlotOrdered",
                  {PHONE_FAMILY_5,
                   {ModelGroup::CellSlotEmailModels, ModelGroup::PhoneticNameModels, ModelGroup::TypedUrlModels,
                    ModelGroup::SecondLineAddressModels},
                   {},
                   1},
                  FullCap(),
                  Join({kNames, kAddresses, {"lastNameYomi",  "firstNameYomi", "mobilePhone", "homePhone",
                                             "businessPhone", "businessFax",   "homeFax",     "businessMobile",
                                             "primaryPhone",  "email1",        "email2",      "email3",
                                             "email4",        "company",       "jobTitle",    "nickname",
                                             "homeUrl",       "businessUrl",   "note",        "hobby"}}),
                  {},
                  true,
                  true},
        // Ordered e-mail off: all three are EMAIL;WORK;INTERNET; the first
        // takes its slot, the others the next free e-mail members.
        RoundTrip{"GeneralHomeSlot",
                  {PHONE_FAMILY_2,
                   {ModelGroup::HomeSlotEmailModels, ModelGroup::PhoneticNameModels, ModelGroup::TypedUrlModels,
                    ModelGroup::SecondLineAddressModels}},
                  FullCap(),
                  Join({kNames,
                        kAddresses,
                        {"lastNameYomi", "firstNameYomi", "mobilePhone", "homePhone", "businessPhone", "businessFax",
                         "homeFax", "businessMobile", "primaryPhone", "email1", "email2", "email3", "company",
                         "jobTitle", "nickname", "homeUrl", "businessUrl", "note", "hobby"}}),
                  {},
                  true,
                  true},
        // EMAIL;INTERNET goes to e-mail 1 after the home address.
        RoundTrip{"GeneralHomeFirst",
                  {PHONE_FAMILY_2, {ModelGroup::HomeFirstEmailModels}},
                  FullCap(),
                  Join({kNames,
                        kAddresses,
                        {"fullName", "mobilePhone", "homePhone", "businessPhone", "businessFax", "homeFax",
                         "businessMobile", "primaryPhone", "email1", "email2", "email3", "company", "jobTitle",
                         "nickname", "homeUrl", "businessUrl", "note"}}),
                  {},
                  true},
        // The region is neither written nor read; the extended address is
        // read from the second component, where it was written.
        RoundTrip{"GeneralNoRegion",
                  {PHONE_FAMILY_2, {ModelGroup::NoRegionAddressModels}},
                  FullCap(),
                  Join({kNames,
                        Without(kAddresses, {"homeRegion", "businessRegion"}),
                        {"fullName", "mobilePhone", "homePhone", "businessPhone", "businessFax", "homeFax",
                         "businessMobile", "primaryPhone", "email1", "email2", "email3", "company", "jobTitle",
                         "nickname", "homeUrl", "businessUrl", "note"}}),
                  {},
                  true},
        // A standard-order address is read in the standard order by a model
        // outside the second-line models too.
        RoundTrip{"GeneralAddressClassFirstLine",
                  {PHONE_FAMILY_2, {ModelGroup::AddressLimitClass2Models}},
                  FullCap(),
                  Join({kNames,
                        kAddresses,
                        {"fullName", "mobilePhone", "homePhone", "businessPhone", "businessFax", "homeFax",
                         "businessMobile", "primaryPhone", "email1", "email2", "email3", "company", "jobTitle",
                         "nickname", "homeUrl", "businessUrl", "note"}}),
                  {},
                  true},
        RoundTrip{"GeneralAddressClassSecondLine",
                  {PHONE_FAMILY_2, {ModelGroup::AddressLimitClass2Models, ModelGroup::SecondLineAddressModels}},
                  FullCap(),
                  Join({kNames,
                        kAddresses,
                        {"fullName", "mobilePhone", "homePhone", "businessPhone", "businessFax", "homeFax",
                         "businessMobile", "primaryPhone", "email1", "email2", "email3", "company", "jobTitle",
                         "nickname", "homeUrl", "businessUrl", "note"}}),
                  {},
                  true},
        RoundTrip{"HSP",
                  {PHONE_MODEL_HSP},
                  FullCap(),
                  Join({kNames,
                        kAddresses,
                        {"mobilePhone", "homePhone", "businessPhone", "businessFax", "businessMobile", "primaryPhone",
                         "email1", "email2", "company", "jobTitle", "homeUrl", "businessUrl", "note"}}),
                  {},
                  true}),
    [](const testing::TestParamInfo<RoundTrip>& info) { return std::string(info.param.name); });
