// ContactToVCard_HSP: the HSP layout of the contact writer, one fixed
// property set with every line but the primary phone only when the phone
// declares it, and the birthday in the dashed form.
#include "capability/ContentsCap.h"
#include "contact/writer/ContactLineWriter_p.h"
#include "contact/writer/ContactWriter_p.h"
#include "records/ItemRecords.h"
#include "vobject/VCardParser.h"

using W = CContactLineWriter;

namespace {

void WriteName(W& w, const CContactItem& item) {
    const CString& last = item.m_strLastName;
    const CString& first = item.m_strFirstName;
    if ((!last.IsEmpty() || !first.IsEmpty()) && w.Check("N")) {
        const CString kind = w.m_strKind;
        const UINT limit = w.Size("N", "", "", 50);
        w.Line(w.Joined({{&last, limit}, {&first, limit}}, ";;;", true), "N", "", "", kind,
               CONTENTS_ENCODING_QP_APPLIED, CONTENTS_CHARSET_UTF8);
    }
}

void WritePhones(W& w, const CContactItem& item) {
    // TEL rows: the field, the parameter the capability is asked for, and
    // the parameters of the line written.
    struct TelRow {
        CString CContactItem::*field;
        const char* checked;
        const char* param1;
        const char* param2;
    };
    static const TelRow kTelRows[] = {
        {&CContactItem::m_strBusinessFax, "FAX", "FAX", ""},
        {&CContactItem::m_strBusinessPhone, "WORK", "WORK", "VOICE"},
        {&CContactItem::m_strHomePhone, "HOME", "HOME", "VOICE"},
        {&CContactItem::m_strMobilePhone, "CELL", "HOME", "CELL"},
        {&CContactItem::m_strBusinessMobile, "CELL", "WORK", "CELL"},
    };
    for (const TelRow& row : kTelRows) {
        const CString& number = item.*row.field;
        if (number.IsEmpty() || !w.Check("TEL", row.checked)) continue;
        w.TelLine(w.ClampAndEscape(number, w.Size("TEL", row.checked, "", 40)), row.param1, row.param2, true);
    }
    // The primary phone is written unasked, marked as the last check left it.
    if (!item.m_strPrimaryPhone.IsEmpty())
        w.TelLine(w.ClampAndEscape(item.m_strPrimaryPhone, w.Size("TEL", "", "ETC", 40)), "PREF", "", true);
}

// The home and work e-mail addresses and the two web addresses.
void WriteEmailAndUrls(W& w, const CContactItem& item) {
    const UINT emailLimit = w.Size("EMAIL", "", "", 50);
    if (!item.m_strEmail1.IsEmpty() && w.Check("EMAIL", "HOME"))
        w.ClampedTextLine(item.m_strEmail1, emailLimit, "EMAIL", "HOME", "INTERNET", w.m_strKind);
    if (!item.m_strEmail2.IsEmpty() && w.Check("EMAIL", "WORK"))
        w.ClampedTextLine(item.m_strEmail2, emailLimit, "EMAIL", "WORK", "INTERNET", w.m_strKind);

    const struct {
        const CString& url;
        const char* param;
    } urls[] = {{item.m_strBusinessUrl, "WORK"}, {item.m_strHomeUrl, "HOME"}};
    for (const auto& u : urls) {
        if (u.url.IsEmpty() || !w.Check("URL", u.param)) continue;
        CString address = u.url;
        address.Remove('<');
        address.Remove('>');
        const CString kind = w.m_strKind;
        w.ClampedTextLine(address, w.Size("URL", u.param, "", 100), "URL", u.param, "", kind);
    }
}

// The company, and the job title beside it.
void WriteOrganisation(W& w, const CContactItem& item) {
    if (!item.m_strCompany.IsEmpty()) {
        if (w.Check("ORG")) {
            const CString kind = w.m_strKind;
            w.ClampedTextLine(item.m_strCompany, w.Size("ORG", "", "", 50), "ORG", "", "", kind);
        }
        if (!item.m_strJobTitle.IsEmpty() && w.Check("TITLE")) {
            const CString kind = w.m_strKind;
            w.ClampedTextLine(item.m_strJobTitle, w.Size("TITLE", "", "", 50), "TITLE", "", "", kind);
        }
    }
}

}  // namespace

void WriteHSP(W& w, const CContactItem& item) {
    WriteName(w, item);
    WritePhones(w, item);
    WriteEmailAndUrls(w, item);
    WriteOrganisation(w, item);

    w.WriteAddresses(item);

    if (HasBirthday(item) && w.Check("BDAY")) w.DeclaredLine(BirthdayText(item, "-"), "BDAY");

    if (!item.m_strNote.IsEmpty() && w.Check("NOTE")) {
        const CString kind = w.m_strKind;
        w.ClampedTextLine(item.m_strNote, w.Size("NOTE", "", "", 100), "NOTE", "", "", kind);
    }
}

int CVCardParser::ContactToVCard_HSP(CContactItem* pItem, CString& strOut) {
    return WriteCard(m_pCap, pItem, strOut, true);
}
