// The contact reader of the HSP family (0x50006): a smaller set of
// properties, no model groups, and its own telephone and e-mail rules.
#include <cstddef>

#include "contact/reader/ContactReaderSupport_p.h"
#include "platform/Debug.h"
#include "vobject/VCardParser.h"

using namespace contact_reader;

namespace {

// A TEL with only HOME or only WORK matches none of these and is dropped;
// so is one with only VOICE, the type an untyped TEL has.
const Try kHSPTelTries[] = {
    {"HOME", "VOICE", &CContactItem::m_strHomePhone},  {"WORK", "VOICE", &CContactItem::m_strBusinessPhone},
    {"FAX", "", &CContactItem::m_strBusinessFax},      {"WORK", "CELL", &CContactItem::m_strBusinessMobile},
    {"HOME", "CELL", &CContactItem::m_strMobilePhone}, {"CELL", "", &CContactItem::m_strMobilePhone},
    {"PREF", "", &CContactItem::m_strPrimaryPhone},
};

const Try kHSPEmailTries[] = {
    {"HOME", "INTERNET", &CContactItem::m_strEmail1},
    {"WORK", "INTERNET", &CContactItem::m_strEmail2},
};

const Try kHSPUrlTries[] = {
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
template <size_t N>
void FirstMatch(const ParamTexts& params, const Try (&tries)[N], const CString& raw, CContactItem& item,
                CTakeRecord* pTake, const CParsedProperty& prop, int component) {
    Placement placed;
    for (const Try& t : tries) {
        if (TryStore(params, t, raw, item, &placed)) {
            NoteStored(pTake, prop, component, true, placed);
            return;
        }
    }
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
        const int component = name == "URL" ? -1 : 0;
        if (name == "TEL") {
            AddDefaultTelType(params);
            FirstMatch(params, kHSPTelTries, raw, item, pTake, prop, component);
        } else {
            FirstMatch(params, name == "EMAIL" ? kHSPEmailTries : kHSPUrlTries, raw, item, pTake, prop, component);
        }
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
