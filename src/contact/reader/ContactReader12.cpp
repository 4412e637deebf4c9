// The contact reader of the profile-driven path. The device profile says
// which contact fields the phone supports and which parameter texts (and for
// some fields which property name) identify each in the phone's vCard, for
// example a mobile-phone descriptor TEL with CELL reads "TEL;CELL:0123". It
// writes no trace lines.
#include <cstdio>

#include "contact/reader/ContactReaderSupport_p.h"
#include "platform/DeviceProfile.h"
#include "records/ItemRecords.h"
#include "records/RecordMembers.h"
#include "vobject/VCardParser.h"
#include "vobject/ValueDecoder.h"

namespace {

class ProfileContactReader {
public:
    ProfileContactReader(const CDeviceProfile& profile, CContactItem& record, CTakeRecord* pTake)
        : m_profile(profile), m_record(record), m_pTake(pTake) {}

    void Read(const CParsedProperty& property);

private:
    const DEV_FIELD_DESCRIPTOR& Field(DEV_CONTACT_FIELD f) const { return m_profile.m_contactFields[f]; }
    bool Enabled(DEV_CONTACT_FIELD f) const { return Field(f).IsEnabled(); }

    // Delivers the component when both of the descriptor's parameter texts
    // are present.
    bool Try(DEV_CONTACT_FIELD f, int component, CString& out) const {
        return MatchParamsAndDecode12(m_params, Field(f).m_strParam1, Field(f).m_strParam2, Component(component),
                                      out) != 0;
    }

    // Decodes into a scratch text and stores it as the other readers do: a
    // member already read keeps its value, a later one spills over to the
    // next free member of its kind.
    bool TryStore(DEV_CONTACT_FIELD f, const CString& raw, contact_reader::Field out, int component) {
        CString value;
        if (!MatchParamsAndDecode12(m_params, Field(f).m_strParam1, Field(f).m_strParam2, raw, value)) return false;
        Store(out, value, component);
        return true;
    }
    void Store(contact_reader::Field out, const CString& value, int component) {
        contact_reader::Placement placed;
        contact_reader::StoreFirst(m_record, out, value, &placed);
        contact_reader::NoteStored(m_pTake, *m_pProperty, component, true, placed);
    }
    // A single text: the first value read stays.
    void TryFirst(DEV_CONTACT_FIELD f, const CString& raw, contact_reader::Field out, int component) {
        CString value;
        if (MatchParamsAndDecode12(m_params, Field(f).m_strParam1, Field(f).m_strParam2, raw, value))
            Keep(out, value, component);
    }
    void Keep(contact_reader::Field out, const CString& value, int component) {
        CString& member = m_record.*out;
        if (member.IsEmpty()) {
            member = value;
            contact_reader::NoteInto(m_pTake, *m_pProperty, component, out);
        } else {
            NoteTake(m_pTake, *m_pProperty, component, member == value ? TAKE_JOINED : TAKE_MEMBER_TAKEN,
                     contact_reader::MemberName(out));
        }
    }
    void Note(int component, TAKE_OUTCOME outcome, const char* member = nullptr) {
        NoteTake(m_pTake, *m_pProperty, component, outcome, member);
    }
    CString Whole() const { return contact_reader::WholeValue(*m_pProperty); }

    const CString& Component(int i) const { return m_pProperty->m_arrValues.Ref(i); }
    // The record name of the address part a pointer into the record points at.
    const char* PartName(const CString* part) const {
        for (const RecordMember<CContactItem>& m : kContactMembers) {
            const auto* text = std::get_if<CString CContactItem::*>(&m.member);
            if (text && &(m_record.**text) == part) return m.name;
        }
        return nullptr;
    }

    void ReadName();
    void ReadNote();
    void ReadTelephone();
    void ReadEmail();
    void ReadUrl();
    void ReadBirthday();
    // Components 1 to 6 into the six parts of an address; false when the
    // descriptor's keys are not among the parameters.
    bool ReadAddress(DEV_CONTACT_FIELD f, CString* const (&parts)[DEV_ADR_PART_COUNT]);
    // A property the profile names as the home or the work address.
    void ReadAddresses(const CString& name);

    const CDeviceProfile& m_profile;
    CContactItem& m_record;
    CTakeRecord* m_pTake;
    const CParsedProperty* m_pProperty = nullptr;
    CStringArray m_params;
    // Each e-mail slot keeps the first address that fits it.
    bool m_bEmailTaken[3] = {false, false, false};
};

void ProfileContactReader::Read(const CParsedProperty& property) {
    m_pProperty = &property;
    m_params.RemoveAll();
    for (int i = 0; i < property.GetSize(); ++i) m_params.Add(CString(property.GetEntry(i)->m_strValue));
    const CString name = property.GetName();
    const DEV_CONTACT_CAPACITIES& caps = m_profile.m_contactCapacities;

    if (name == "N") return ReadName();
    if (name == "FN" && caps.m_nFullName > 0) {
        CString value;
        MatchParamsAndDecode12(m_params, "", "", Whole(), value);
        Keep(&CContactItem::m_strFullName, value, -1);
        return;
    }
    if (name == "TEL") return ReadTelephone();
    if (name == "EMAIL") return ReadEmail();
    if (name == "URL") return ReadUrl();
    if (name == "NOTE" && Enabled(DEV_FIELD_NOTE)) return ReadNote();
    if (name == "TITLE" && Enabled(DEV_FIELD_JOB_TITLE)) {
        TryFirst(DEV_FIELD_JOB_TITLE, Whole(), &CContactItem::m_strJobTitle, -1);
        return;
    }
    if (Enabled(DEV_FIELD_NICKNAME) && Field(DEV_FIELD_NICKNAME).m_strName.EqualsNoCase(name)) {
        TryFirst(DEV_FIELD_NICKNAME, Whole(), &CContactItem::m_strNickname, -1);
        return;
    }
    if (Enabled(DEV_FIELD_COMPANY) && Field(DEV_FIELD_COMPANY).m_strName.EqualsNoCase(name)) {
        TryFirst(DEV_FIELD_COMPANY, Component(0), &CContactItem::m_strCompany, 0);
        return;
    }
    if (Enabled(DEV_FIELD_BIRTHDAY) && Field(DEV_FIELD_BIRTHDAY).m_strName.EqualsNoCase(name)) return ReadBirthday();

    ReadAddresses(name);
}

void ProfileContactReader::ReadName() {
    const DEV_CONTACT_CAPACITIES& caps = m_profile.m_contactCapacities;
    if (!m_record.m_strLastName.IsEmpty() || !m_record.m_strFirstName.IsEmpty()) {
        Note(-1, TAKE_MEMBER_TAKEN);
        return;
    }
    if (caps.m_nFamilyName > 0) {
        MatchParamsAndDecode12(m_params, "", "", Component(0), m_record.m_strLastName);
        contact_reader::NoteInto(m_pTake, *m_pProperty, 0, &CContactItem::m_strLastName);
    }
    if (caps.m_nGivenName > 0) {
        MatchParamsAndDecode12(m_params, "", "", Component(1), m_record.m_strFirstName);
        contact_reader::NoteInto(m_pTake, *m_pProperty, 1, &CContactItem::m_strFirstName);
    }
}

void ProfileContactReader::ReadNote() {
    CString value;
    if (MatchParamsAndDecode12(m_params, Field(DEV_FIELD_NOTE).m_strParam1, Field(DEV_FIELD_NOTE).m_strParam2, Whole(),
                               value)) {
        contact_reader::AppendNote(m_record.m_strNote, value);
        Note(-1, TAKE_JOINED, "note");
    }
}

void ProfileContactReader::ReadAddresses(const CString& name) {
    CContactItem& r = m_record;
    CString* const home[DEV_ADR_PART_COUNT] = {&r.m_strHomeExtended, &r.m_strHomeStreet,     &r.m_strHomeCity,
                                               &r.m_strHomeRegion,   &r.m_strHomePostalCode, &r.m_strHomeCountry};
    CString* const work[DEV_ADR_PART_COUNT] = {&r.m_strBusinessExtended,   &r.m_strBusinessStreet,
                                               &r.m_strBusinessCity,       &r.m_strBusinessRegion,
                                               &r.m_strBusinessPostalCode, &r.m_strBusinessCountry};
    const bool homeName = Enabled(DEV_FIELD_HOME_ADDRESS) && Field(DEV_FIELD_HOME_ADDRESS).m_strName.EqualsNoCase(name);
    const bool workName = Enabled(DEV_FIELD_WORK_ADDRESS) && Field(DEV_FIELD_WORK_ADDRESS).m_strName.EqualsNoCase(name);
    if (homeName || workName) contact_reader::AddDefaultAdrType(m_params);
    if (homeName) {
        // Phones commonly name both addresses ADR and tell them apart by
        // their parameters: an address whose parameters are not the home
        // address's is offered to the work address, not dropped.
        if (ReadAddress(DEV_FIELD_HOME_ADDRESS, home)) return;
    }
    if (workName) ReadAddress(DEV_FIELD_WORK_ADDRESS, work);
}

void ProfileContactReader::ReadTelephone() {
    contact_reader::AddDefaultTelType(m_params);
    // The tries in order; the first that delivers ends the property.
    const struct {
        DEV_CONTACT_FIELD field;
        contact_reader::Field out;
    } kTries[] = {
        {DEV_FIELD_FAX, &CContactItem::m_strBusinessFax},
        {DEV_FIELD_WORK_MOBILE, &CContactItem::m_strBusinessMobile},
        {DEV_FIELD_WORK_PHONE, &CContactItem::m_strBusinessPhone},
        {DEV_FIELD_HOME_PHONE, &CContactItem::m_strHomePhone},
        {DEV_FIELD_MOBILE_PHONE, &CContactItem::m_strMobilePhone},
    };
    const CString& raw = Component(0);
    CString value;
    for (const auto& t : kTries) {
        if (!Enabled(t.field)) continue;
        // The work phone is known by its first parameter text alone.
        const CString key2 = t.field == DEV_FIELD_WORK_PHONE ? CString() : Field(t.field).m_strParam2;
        if (MatchParamsAndDecode12(m_params, Field(t.field).m_strParam1, key2, raw, value)) {
            Store(t.out, value, 0);
            return;
        }
    }
    if (m_profile.m_contactCapacities.m_nPager > 0 && MatchParamsAndDecode12(m_params, "PAGER", "", raw, value)) {
        Store(&CContactItem::m_strPager, value, 0);
        return;
    }
    if (Enabled(DEV_FIELD_OTHER_PHONE)) TryStore(DEV_FIELD_OTHER_PHONE, raw, &CContactItem::m_strPrimaryPhone, 0);
}

void ProfileContactReader::ReadEmail() {
    if (!Enabled(DEV_FIELD_EMAIL1)) return;
    // The third slot is only used by phones whose profile has no second.
    struct Slot {
        DEV_CONTACT_FIELD field;
        contact_reader::Field out;
        int slot;
    };
    const Slot slots[] = {
        {DEV_FIELD_EMAIL1, &CContactItem::m_strEmail1, 0},
        Enabled(DEV_FIELD_EMAIL2) ? Slot{DEV_FIELD_EMAIL2, &CContactItem::m_strEmail2, 1}
                                  : Slot{DEV_FIELD_EMAIL3, &CContactItem::m_strEmail3, 2},
    };
    // Each slot keeps the first address that fits it; an address whose
    // slots are taken goes to the first free e-mail member.
    CString value;
    bool fits = false;
    for (const auto& s : slots) {
        if (!Enabled(s.field)) continue;
        if (!Try(s.field, 0, value)) continue;
        fits = true;
        if (m_bEmailTaken[s.slot] || !(m_record.*s.out).IsEmpty()) continue;
        Store(s.out, value, 0);
        m_bEmailTaken[s.slot] = true;
        return;
    }
    if (fits) Store(&CContactItem::m_strEmail1, value, 0);
}

void ProfileContactReader::ReadUrl() {
    const CString first = m_params.GetSize() > 1 ? m_params.GetAt(1) : CString();
    if (Enabled(DEV_FIELD_WORK_WEB_PAGE) && Field(DEV_FIELD_WORK_WEB_PAGE).m_strParam1.EqualsNoCase(first)) {
        TryStore(DEV_FIELD_WORK_WEB_PAGE, Whole(), &CContactItem::m_strBusinessUrl, -1);
    } else if (Enabled(DEV_FIELD_HOME_WEB_PAGE) && Field(DEV_FIELD_HOME_WEB_PAGE).m_strParam1.EqualsNoCase(first)) {
        TryStore(DEV_FIELD_HOME_WEB_PAGE, Whole(), &CContactItem::m_strHomeUrl, -1);
    } else {
        CString value;
        MatchParamsAndDecode12(m_params, "", "", Whole(), value);
        Store(&CContactItem::m_strBusinessUrl, value, -1);
    }
}

void ProfileContactReader::ReadBirthday() {
    // "1980-05-17" and "19800517" both give 17 May 1980. A birthday already
    // read stays.
    if (contact_reader::HasBirthday(m_record)) {
        Note(-1, TAKE_MEMBER_TAKEN);
        return;
    }
    CString text = Component(0);
    text.Remove('-');
    int year = 0, month = 0, day = 0;
    DateTimeValue birthday;
    if (std::sscanf(text.GetString(), "%04d%02d%02d", &year, &month, &day) == 3 && year >= 0 && year <= 0xFFFF &&
        month >= 0 && month <= 0xFFFF && day >= 0 && day <= 0xFFFF &&
        birthday.SetDateTime(std::uint16_t(year), std::uint16_t(month), std::uint16_t(day), 0, 0, 0) == 0) {
        m_record.m_dtBirthday = birthday;
        Note(-1, TAKE_TAKEN, "birthday");
    } else {
        m_record.m_dtBirthday = DateTimeValue(0.0, DateTimeValue::invalid);
        Note(-1, TAKE_UNDECODABLE, "birthday");
    }
}

bool ProfileContactReader::ReadAddress(DEV_CONTACT_FIELD f, CString* const (&parts)[DEV_ADR_PART_COUNT]) {
    // An address already read keeps all its parts; a later one of its kind
    // is taken (so not offered to the other address) and dropped.
    bool taken = false;
    for (CString* part : parts) taken = taken || !part->IsEmpty();
    if (taken) {
        CString probe;
        const bool matched =
            MatchParamsAndDecode12(m_params, Field(f).m_strParam1, Field(f).m_strParam2, CString(), probe) != 0;
        if (matched) Note(-1, TAKE_MEMBER_TAKEN);
        return matched;
    }
    bool matched = false;
    for (int i = 0; i < DEV_ADR_PART_COUNT; ++i) {
        if (!Try(f, i + 1, *parts[i])) continue;
        matched = true;
        if (m_pTake) Note(i + 1, TAKE_TAKEN, PartName(parts[i]));
    }
    return matched;
}

}  // namespace

int CVCardParser::PostParseProcess12(CContactItem* pItem) {
    if (m_pProfile == nullptr || pItem == nullptr) return 1;
    ProfileContactReader reader(*m_pProfile, *pItem, m_pTake);
    POSITION pos = m_listProperty.GetHeadPosition();
    while (pos != nullptr) {
        const auto* pProperty = static_cast<const CParsedProperty*>(m_listProperty.GetNext(pos));
        if (pProperty != nullptr && pProperty->GetSize() > 0) reader.Read(*pProperty);
    }
    return 0;
}
