// The contact writer of the profile-driven path: the vCard 2.1 frame of the
// ordinary writer, with every property name, parameter, data type, encoding
// and length limit taken from the device profile's contact capacities and
// field descriptors. It writes no trace line.
#include <initializer_list>

#include "capability/ClampAndEscape.h"
#include "capability/ContentsCap.h"
#include "capability/QuotedPrintable.h"
#include "platform/DeviceProfile.h"
#include "records/ItemRecords.h"
#include "vobject/VCardParser.h"

namespace {

class ProfileContactWriter {
public:
    ProfileContactWriter(const CContentsCap& cap, const CDeviceProfile& profile)
        : m_cap(cap), m_profile(profile), m_cMode(profile.m_cDecodeMode), m_escape(ContactModeEscapeSet(m_cMode)) {}

    const DEV_FIELD_DESCRIPTOR& Field(DEV_CONTACT_FIELD f) const { return m_profile.m_contactFields[f]; }

    // One line with the descriptor's name, group, parameters, data type,
    // capacity, encoding and charset.
    void Line(DEV_CONTACT_FIELD f, const CString& value, std::int32_t encoding) {
        const DEV_FIELD_DESCRIPTOR& d = Field(f);
        m_cap.MakePropertyLine12(m_cMode, m_text, value, d.m_strName, d.m_strGroup, d.m_strParam1, d.m_strParam2,
                                 d.m_strDataType, UINT(d.m_nCapacity), CONTENTS_ENCODING_TYPE(encoding),
                                 CONTENTS_CHARSET_TYPE(d.m_nCharset));
    }

    // A single-value field: written when its descriptor is enabled and the
    // field is not empty, clamped to `limit`.
    void Simple(DEV_CONTACT_FIELD f, const CString& value, int limit) {
        if (!Field(f).IsEnabled() || value.IsEmpty()) return;
        Line(f, ClampAndEscape(value, limit, m_escape), Field(f).m_nEncoding);
    }

    // One component of a structured value (N, ORG, ADR). When the descriptor
    // asks for quoted-printable the parts are encoded one by one, so the ";"
    // between them stays a separator, and the line is then written with the
    // parameter only: encoding the joined value again would turn every "="
    // of the parts into "=3D". Without quoted-printable the parts are only
    // clamped and escaped, so no "=XX" reaches a phone that was not told.
    CString Part(DEV_CONTACT_FIELD f, const CString& value, int limit) const {
        const CString prepared = ClampAndEscape(value, limit, m_escape);
        return PartsEncoded(f) ? EncodeQPByMode(prepared, m_cMode) : prepared;
    }

    bool PartsEncoded(DEV_CONTACT_FIELD f) const {
        const std::int32_t e = Field(f).m_nEncoding;
        return e == CONTENTS_ENCODING_QP || e == CONTENTS_ENCODING_QP_APPLIED;
    }

    void Structured(DEV_CONTACT_FIELD f, const CString& value) {
        Line(f, value, PartsEncoded(f) ? std::int32_t(CONTENTS_ENCODING_QP_APPLIED) : Field(f).m_nEncoding);
    }

    void Address(DEV_CONTACT_FIELD f, std::initializer_list<const CString*> parts, const std::int16_t* limits) {
        if (!Field(f).IsEnabled()) return;
        bool any = false;
        for (const CString* p : parts) any = any || !p->IsEmpty();
        if (!any) return;
        // Seven components: an empty post-office box, then the six parts.
        CString value;
        int i = 0;
        for (const CString* p : parts) value += ";" + Part(f, *p, limits[i++]);
        Structured(f, value);
    }

    CString m_text;

private:
    const CContentsCap& m_cap;
    const CDeviceProfile& m_profile;
    const char m_cMode;
    const EscapeSet m_escape;  // kContactModeRows
};

// The name, written whenever it is set, whatever its descriptor says, and
// the telephone numbers and the full name in the profile's order.
void WriteNameAndNumbers(ProfileContactWriter& w, const CContactItem& c, const DEV_CONTACT_CAPACITIES& caps) {
    if (!c.m_strLastName.IsEmpty() || !c.m_strFirstName.IsEmpty())
        w.Structured(DEV_FIELD_NAME, w.Part(DEV_FIELD_NAME, c.m_strLastName, caps.m_nFamilyName) + ";" +
                                         w.Part(DEV_FIELD_NAME, c.m_strFirstName, caps.m_nGivenName) + ";;;");
    w.Simple(DEV_FIELD_HOME_FAX, c.m_strHomeFax, caps.m_nHomeFax);
    w.Simple(DEV_FIELD_FULL_NAME, c.m_strFullName, caps.m_nFullName);
    w.Simple(DEV_FIELD_FAX, c.m_strBusinessFax, caps.m_nFax);
    w.Simple(DEV_FIELD_WORK_PHONE, c.m_strBusinessPhone, caps.m_nWorkPhone);
    w.Simple(DEV_FIELD_HOME_PHONE, c.m_strHomePhone, caps.m_nHomePhone);
    w.Simple(DEV_FIELD_MOBILE_PHONE, c.m_strMobilePhone, caps.m_nMobilePhone);
    w.Simple(DEV_FIELD_WORK_MOBILE, c.m_strBusinessMobile, caps.m_nWorkMobile);
    w.Simple(DEV_FIELD_OTHER_PHONE, c.m_strPrimaryPhone, caps.m_nOtherPhone);
}

// The e-mail addresses and web pages, clamped to their descriptor's own
// capacity.
void WriteOwnCapacityFields(ProfileContactWriter& w, const CContactItem& c) {
    const struct {
        DEV_CONTACT_FIELD field;
        const CString& value;
    } kOwnCapacity[] = {
        {DEV_FIELD_EMAIL1, c.m_strEmail1},         {DEV_FIELD_EMAIL2, c.m_strEmail2},
        {DEV_FIELD_EMAIL3, c.m_strEmail3},         {DEV_FIELD_WORK_WEB_PAGE, c.m_strBusinessUrl},
        {DEV_FIELD_HOME_WEB_PAGE, c.m_strHomeUrl},
    };
    for (const auto& row : kOwnCapacity) w.Simple(row.field, row.value, w.Field(row.field).m_nCapacity);
}

void WriteAddresses(ProfileContactWriter& w, const CContactItem& c, const DEV_CONTACT_CAPACITIES& caps) {
    w.Address(DEV_FIELD_HOME_ADDRESS,
              {&c.m_strHomeExtended, &c.m_strHomeStreet, &c.m_strHomeCity, &c.m_strHomeRegion, &c.m_strHomePostalCode,
               &c.m_strHomeCountry},
              caps.m_nHomeAddress);
    w.Address(DEV_FIELD_WORK_ADDRESS,
              {&c.m_strBusinessExtended, &c.m_strBusinessStreet, &c.m_strBusinessCity, &c.m_strBusinessRegion,
               &c.m_strBusinessPostalCode, &c.m_strBusinessCountry},
              caps.m_nWorkAddress);
}

// A birthday whose date is not valid has no parts to write; it is left
// out rather than written as "-001-1-1".
void WriteBirthday(ProfileContactWriter& w, const CContactItem& c) {
    if (w.Field(DEV_FIELD_BIRTHDAY).IsEnabled() && c.m_dtBirthday.GetValue() != kNoDateValue &&
        c.m_dtBirthday.IsValid()) {
        CString value;
        value.Format("%04d%02d%02d", c.m_dtBirthday.GetYear(), c.m_dtBirthday.GetMonth(), c.m_dtBirthday.GetDay());
        w.Line(DEV_FIELD_BIRTHDAY, value, w.Field(DEV_FIELD_BIRTHDAY).m_nEncoding);
    }
}

}  // namespace

int CVCardParser::ContactToVCard12(CContactItem* pItem, CString& strOut) {
    // The line builder is an operation of the capability; the profile holds
    // everything else.
    if (m_pCap == nullptr || m_pProfile == nullptr || pItem == nullptr) return 1;
    const CContactItem& c = *pItem;
    const DEV_CONTACT_CAPACITIES& caps = m_pProfile->m_contactCapacities;
    ProfileContactWriter w(*m_pCap, *m_pProfile);

    strOut.Empty();
    w.m_text = "BEGIN:VCARD\r\nVERSION:2.1\r\n";

    WriteNameAndNumbers(w, c, caps);
    WriteOwnCapacityFields(w, c);

    if (w.Field(DEV_FIELD_COMPANY).IsEnabled() && (!c.m_strCompany.IsEmpty() || !c.m_strDepartment.IsEmpty()))
        w.Structured(DEV_FIELD_COMPANY, w.Part(DEV_FIELD_COMPANY, c.m_strCompany, caps.m_nCompany) + ";" +
                                            w.Part(DEV_FIELD_COMPANY, c.m_strDepartment, caps.m_nDepartment) + ";;");
    w.Simple(DEV_FIELD_JOB_TITLE, c.m_strJobTitle, w.Field(DEV_FIELD_JOB_TITLE).m_nCapacity);
    w.Simple(DEV_FIELD_NICKNAME, c.m_strNickname, w.Field(DEV_FIELD_NICKNAME).m_nCapacity);

    WriteAddresses(w, c, caps);
    WriteBirthday(w, c);
    w.Simple(DEV_FIELD_NOTE, c.m_strNote, w.Field(DEV_FIELD_NOTE).m_nCapacity);

    w.m_text += "END:VCARD\r\n";
    strOut = w.m_text;
    return 0;
}
