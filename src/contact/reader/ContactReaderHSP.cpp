// The contact reader of the HSP family (0x50006): a smaller set of
// properties, no model groups, and its own telephone and e-mail rules.
#include <cstddef>
#include <span>

#include "contact/reader/ContactReaderSupport_p.h"
#include "platform/Debug.h"
#include "vobject/VCardParser.h"

using namespace contact_reader;

namespace {

// A TEL with only HOME, only WORK or only VOICE (the type an untyped TEL
// has) matches none of these: it is a voice number the tries leave over.
const TryRule kHSPTelTries[] = {
    {"HOME", "VOICE", &CContactItem::m_strHomePhone},  {"WORK", "VOICE", &CContactItem::m_strBusinessPhone},
    {"FAX", "", &CContactItem::m_strBusinessFax},      {"WORK", "CELL", &CContactItem::m_strBusinessMobile},
    {"HOME", "CELL", &CContactItem::m_strMobilePhone}, {"CELL", "", &CContactItem::m_strMobilePhone},
    {"PREF", "", &CContactItem::m_strPrimaryPhone},
};

// The types these tries know; a TEL with none of them is a voice number.
const std::string_view kHSPTelTypes[] = {"HOME", "VOICE", "WORK", "FAX", "CELL", "PREF"};

const TryRule kHSPEmailTries[] = {
    {"HOME", "INTERNET", &CContactItem::m_strEmail1},
    {"WORK", "INTERNET", &CContactItem::m_strEmail2},
};

const TryRule kHSPUrlTries[] = {
    {"WORK", "", &CContactItem::m_strBusinessUrl},
    {"HOME", "", &CContactItem::m_strHomeUrl},
};

struct TextProperty {
    const char* name;
    Field field;
};

const TextProperty kHSPTextProperties[] = {
    {"NOTE", &CContactItem::m_strNote},
    {"TITLE", &CContactItem::m_strJobTitle},
    {"ORG", &CContactItem::m_strCompany},
};

// Offers the value to the tries in order; the first that matches takes it,
// into its field or, when that is taken, the next free one of its kind.
// False when none matched.
template <size_t N>
bool FirstMatch(const ParamTexts& params, const TryRule (&tries)[N], const CString& raw, CContactItem& item,
                CTakeRecord* pTake, const CParsedProperty& prop, int component) {
    Placement placed;
    for (const TryRule& t : tries) {
        if (TryStore(params, t, raw, item, &placed)) {
            NoteStored(pTake, prop, component, true, placed);
            return true;
        }
    }
    return false;
}

// The value into the first of members that is free, unless one of them
// holds it already; the take record learns where it is.
void FirstFree(std::span<const Field> members, const CString& value, CContactItem& item, CTakeRecord* pTake,
               const CParsedProperty& prop, int component) {
    if (value.IsEmpty()) return;
    Placement placed;
    for (Field m : members) {
        if (item.*m == value) {
            placed = Placement{m, true};
            break;
        }
    }
    for (Field m : members) {
        if (!placed.member && (item.*m).IsEmpty()) {
            item.*m = value;
            placed = Placement{m, false};
        }
    }
    NoteStored(pTake, prop, component, true, placed);
}

// A voice number no try takes goes to the member of its HOME or WORK type
// when that is free, else to the first free of the primary, home and
// business phone.
void ReadHSPTel(ParamTexts& params, const CString& raw, CContactItem& item, CTakeRecord* pTake,
                const CParsedProperty& prop) {
    AddDefaultTelType(params, kHSPTelTypes);
    Placement placed;
    for (const TryRule& t : kHSPTelTries) {
        if (TryStoreNumber(params, t, raw, item, &placed)) {
            NoteStored(pTake, prop, 0, true, placed);
            return;
        }
    }
    // Only voice numbers are left over: every CELL and FAX line matches a
    // try.
    const Field own = HasParam(params, "HOME")   ? &CContactItem::m_strHomePhone
                      : HasParam(params, "WORK") ? &CContactItem::m_strBusinessPhone
                                                 : &CContactItem::m_strPrimaryPhone;
    const Field order[] = {own, &CContactItem::m_strPrimaryPhone, &CContactItem::m_strHomePhone,
                           &CContactItem::m_strBusinessPhone};
    CString value;
    TryDecode(params, "", "", raw, value);
    FirstFree(order, value, item, pTake, prop, 0);
}

// An address none of the tries takes goes to the first free of e-mail 1
// and 2, the members this family writes.
void ReadHSPEmail(const ParamTexts& params, const CString& raw, CContactItem& item, CTakeRecord* pTake,
                  const CParsedProperty& prop) {
    if (FirstMatch(params, kHSPEmailTries, raw, item, pTake, prop, 0)) return;
    CString value;
    TryDecode(params, "", "", raw, value);
    const Field members[] = {&CContactItem::m_strEmail1, &CContactItem::m_strEmail2};
    FirstFree(members, value, item, pTake, prop, 0);
}

void ReadHSPAddress(const CParsedProperty& prop, ParamTexts& params, CContactItem& item, CTakeRecord* pTake) {
    AddDefaultAdrType(params);
    const struct {
        int component;
        Field home;
        Field business;
    } parts[] = {
        {1, &CContactItem::m_strHomeExtended, &CContactItem::m_strBusinessExtended},
        {2, &CContactItem::m_strHomeStreet, &CContactItem::m_strBusinessStreet},
        {3, &CContactItem::m_strHomeCity, &CContactItem::m_strBusinessCity},
        {4, &CContactItem::m_strHomeRegion, &CContactItem::m_strBusinessRegion},
        {5, &CContactItem::m_strHomePostalCode, &CContactItem::m_strBusinessPostalCode},
        {6, &CContactItem::m_strHomeCountry, &CContactItem::m_strBusinessCountry},
    };
    // An address already read keeps all its parts.
    const bool home = HasParam(params, "HOME");
    for (const auto& part : parts) {
        if (!(item.*(home ? part.home : part.business)).IsEmpty()) {
            NoteTake(pTake, prop, -1, TAKE_MEMBER_TAKEN);
            return;
        }
    }
    for (const auto& part : parts) {
        const CString& raw = Component(prop, part.component);
        if (TryDecode(params, "HOME", "", raw, item.*part.home))
            NoteInto(pTake, prop, part.component, part.home);
        else if (TryDecode(params, "WORK", "", raw, item.*part.business))
            NoteInto(pTake, prop, part.component, part.business);
    }
}

void ReadHSPProperty(const CParsedProperty& prop, CContactItem& item, CTakeRecord* pTake) {
    ParamTexts params(prop);
    const CString name = BaseName(prop);
    if (name == "N") {
        if (!item.m_strLastName.IsEmpty() || !item.m_strFirstName.IsEmpty()) {
            NoteTake(pTake, prop, -1, TAKE_MEMBER_TAKEN);
            return;
        }
        TryDecode(params, "", "", Component(prop, 0), item.m_strLastName);
        TryDecode(params, "", "", Component(prop, 1), item.m_strFirstName);
        NoteInto(pTake, prop, 0, &CContactItem::m_strLastName);
        NoteInto(pTake, prop, 1, &CContactItem::m_strFirstName);
    } else if (name == "TEL" || name == "EMAIL" || name == "URL") {
        // An empty entry ("EMAIL;HOME;INTERNET:") carries nothing and does
        // not overwrite an earlier number or address of its kind.
        const CString raw = name == "URL" ? WholeValue(prop) : Component(prop, 0);
        if (raw.IsEmpty()) return;
        if (name == "TEL")
            ReadHSPTel(params, raw, item, pTake, prop);
        else if (name == "EMAIL")
            ReadHSPEmail(params, raw, item, pTake, prop);
        else
            FirstMatch(params, kHSPUrlTries, raw, item, pTake, prop, -1);
    } else if (name == "BDAY") {
        if (!HasBirthday(item)) {
            item.m_dtBirthday = ReadBirthday(Component(prop, 0));
            NoteTake(pTake, prop, -1, item.m_dtBirthday.IsValid() ? TAKE_TAKEN : TAKE_UNDECODABLE, "birthday");
        } else {
            NoteTake(pTake, prop, -1, TAKE_MEMBER_TAKEN);
        }
    } else if (name == "ADR") {
        ReadHSPAddress(prop, params, item, pTake);
    } else {
        for (const TextProperty& text : kHSPTextProperties) {
            if (name == text.name) {
                // ORG is structured (company;department); the others are
                // one text each.
                CString value;
                TryDecode(params, "", "", name == "ORG" ? Component(prop, 0) : WholeValue(prop), value);
                const int component = name == "ORG" ? 0 : -1;
                if (text.field == &CContactItem::m_strNote) {
                    AppendNote(item.m_strNote, value);
                    NoteTake(pTake, prop, component, TAKE_JOINED, MemberName(text.field));
                } else if ((item.*text.field).IsEmpty()) {
                    item.*text.field = value;
                    NoteInto(pTake, prop, component, text.field);
                } else {
                    NoteTake(pTake, prop, component, item.*text.field == value ? TAKE_JOINED : TAKE_MEMBER_TAKEN,
                             MemberName(text.field));
                }
                break;
            }
        }
    }
}

}  // namespace

int CVCardParser::PostParseProcess_HSP(CContactItem* pItem) {
    OutputDebugStringA("Tessaly : PostParseProcess_HSP(Vcard)");
    if (pItem) {
        for (POSITION pos = m_listProperty.GetHeadPosition(); pos;)
            ReadHSPProperty(*static_cast<const CParsedProperty*>(m_listProperty.GetNext(pos)), *pItem, m_pTake);
    }
    OutputDebugStringA("Tessaly : ~PostParseProcess_HSP(Vcard)");
    return 0;
}
