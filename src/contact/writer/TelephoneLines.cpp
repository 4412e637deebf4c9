// TEL lines of ContactToVCard. Every number is cut to 40 UTF-16 units and
// handed to the line builder as kind "tel", which filters it to the
// characters a phone dials: "010-1234-5678" becomes TEL;PREF;CELL:01012345678.
#include <iterator>

#include "contact/writer/ContactLineWriter_p.h"
#include "records/ItemRecords.h"

namespace {

using Field = CString CContactItem::*;

struct FixedTel {
    Field field;
    const char* param1;
    const char* param2;
};

constexpr UINT kTelLimit = 40;

// Family-4 layout, no capability questions.
const FixedTel kFamily4Tels[] = {
    {&CContactItem::m_strMobilePhone, "PREF", "CELL"}, {&CContactItem::m_strHomePhone, "HOME", ""},
    {&CContactItem::m_strBusinessPhone, "WORK", ""},   {&CContactItem::m_strBusinessFax, "FAX", ""},
    {&CContactItem::m_strPager, "PAGER", ""},          {&CContactItem::m_strPrimaryPhone, "PREF", ""},
};

// The extended-card models add four more, right after the six above.
const FixedTel kExtendedCardTels[] = {
    {&CContactItem::m_strBusinessMobile, "WORK", "CELL"},
    {&CContactItem::m_strHomeMobile, "HOME", "CELL"},
    {&CContactItem::m_strOtherFax, "VOICE", "FAX"},
    {&CContactItem::m_strHomeFax, "HOME", "FAX"},
};

// Basic-platform layout, TYPE= forms; the primary phone is handled apart.
const FixedTel kBasicTels[] = {
    {&CContactItem::m_strMobilePhone, "TYPE=CELL", ""},
    {&CContactItem::m_strHomePhone, "TYPE=HOME", ""},
    {&CContactItem::m_strBusinessPhone, "TYPE=WORK", ""},
    {&CContactItem::m_strBusinessFax, "TYPE=FAX", ""},
};

// One form of the general layout: the FindProperty arguments (after the name
// "TEL") and the parameters of the line written when they are declared.
// `declared` takes the line's encoding and charset from the check; otherwise
// the line has neither.
struct TelForm {
    const char* value;
    const char* check1;
    const char* check2;
    const char* param1;
    const char* param2;
    bool declared;
};

struct TelTry {
    Field field;
    TelForm first;
    TelForm second;  // check1 null: no second form
};

const TelTry kHomeFaxTry = {&CContactItem::m_strHomeFax,
                            {"", "TYPE=HOME", "FAX", "TYPE=HOME", "FAX", false},
                            // HOME must be among the TEL values; the line drops it.
                            {"HOME", "FAX", "", "FAX", "", true}};

const TelTry kGeneralTries[] = {
    {&CContactItem::m_strBusinessFax,
     {"", "TYPE=WORK", "FAX", "TYPE=WORK", "FAX", false},
     {"", "FAX", "", "FAX", "", true}},
    {&CContactItem::m_strBusinessPhone,
     {"", "TYPE=WORK", "VOICE", "TYPE=WORK", "VOICE", false},
     {"", "WORK", "", "WORK", "VOICE", true}},
    {&CContactItem::m_strHomePhone,
     {"", "TYPE=HOME", "VOICE", "TYPE=HOME", "VOICE", false},
     {"", "HOME", "", "HOME", "VOICE", true}},
    {&CContactItem::m_strMobilePhone,
     {"", "HOME", "CELL", "HOME", "CELL", true},
     {"", "TYPE=CELL", "VOICE", "TYPE=CELL", "VOICE", true}},
    {&CContactItem::m_strBusinessMobile,
     {"", "WORK", "CELL", "WORK", "CELL", true},
     {nullptr, nullptr, nullptr, nullptr, nullptr, false}},
};

void WriteFixed(CContactLineWriter& w, const CContactItem& item, const FixedTel* rows, size_t count) {
    for (size_t i = 0; i < count; ++i) {
        const CString& number = item.*rows[i].field;
        if (!number.IsEmpty()) w.TelLine(w.ClampAndEscape(number, kTelLimit), rows[i].param1, rows[i].param2, false);
    }
}

bool TryForm(CContactLineWriter& w, const CString& number, const TelForm& form) {
    if (!form.check1 || !w.Check("TEL", form.check1, form.check2, form.value)) return false;
    w.TelLine(w.ClampAndEscape(number, kTelLimit), form.param1, form.param2, form.declared);
    return true;
}

void WriteTry(CContactLineWriter& w, const CContactItem& item, const TelTry& row) {
    const CString& number = item.*row.field;
    if (number.IsEmpty()) return;
    if (!TryForm(w, number, row.first)) TryForm(w, number, row.second);
}

}  // namespace

void CContactLineWriter::WriteTelephones(const CContactItem& item) {
    if (GetLayout() == LayoutFamily4) {
        WriteFixed(*this, item, kFamily4Tels, std::size(kFamily4Tels));
        if (In(ModelGroup::ExtendedCardModels))
            WriteFixed(*this, item, kExtendedCardTels, std::size(kExtendedCardTels));
        return;
    }
    WriteFixed(*this, item, kBasicTels, std::size(kBasicTels));
    if (!item.m_strPrimaryPhone.IsEmpty())
        TelLine(ClampAndEscape(item.m_strPrimaryPhone, kTelLimit),
                In(ModelGroup::EtcPhoneModels) ? "TYPE=ETC" : "TYPE=PREF", "", false);
}

void CContactLineWriter::WriteGeneralHomeFax(const CContactItem& item) { WriteTry(*this, item, kHomeFaxTry); }

void CContactLineWriter::WriteGeneralTelephones(const CContactItem& item) {
    for (const TelTry& row : kGeneralTries) WriteTry(*this, item, row);

    // The primary phone: the phonetic-name models write it even when refused,
    // marked as the refused check left the result variables.
    if (!item.m_strPrimaryPhone.IsEmpty()) {
        if (Check("TEL", "VOICE") || In(ModelGroup::PhoneticNameModels))
            TelLine(ClampAndEscape(item.m_strPrimaryPhone, kTelLimit), "VOICE", "", true);
    }
    // The pager only as a video number, unasked, for the video-phone models.
    if (!item.m_strPager.IsEmpty() && In(ModelGroup::VideoPhoneModels))
        TelLine(ClampAndEscape(item.m_strPager, kTelLimit), "VIDEO", "", false);
}
