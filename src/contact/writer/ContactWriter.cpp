// ContactToVCard: one contact record as the vCard 2.1 text of the current
// model's family. Three layouts: the family-4 layout (a fixed set, few
// capability questions), the basic-platform layout of the 0x50000/0x50001
// phones that are not platform-based (TYPE= forms), and the general layout
// (nearly every line only when the capability declares it). The HSP layout
// is ContactWriterHSP.cpp; the telephone, e-mail, web, messenger and address
// steps live in files of their own.
#include <utility>

#include "capability/ContentsCap.h"
#include "capability/PrefetchRecord.h"
#include "contact/writer/ContactLineWriter_p.h"
#include "contact/writer/ContactWriter_p.h"
#include "models/ConfigA.h"
#include "platform/Debug.h"
#include "records/ItemRecords.h"
#include "vobject/VCardParser.h"

namespace {

constexpr const char* kBegin = "BEGIN:VCARD\r\nVERSION:2.1\r\n";
constexpr const char* kEnd = "END:VCARD\r\n";

using W = CContactLineWriter;

}  // namespace

// A birthday is written unless it is the no-date value. A date that has no
// calendar fields (status not valid, or outside the dates the platform
// converts) would come out as "-001-1-1"; there is no birthday to send then.
bool HasBirthday(const CContactItem& item) {
    const DateTimeValue& dt = item.m_dtBirthday;
    return dt.m_dt != kNoDateValue && dt.GetYear() >= 0 && dt.GetMonth() >= 0 && dt.GetDay() >= 0;
}

CString BirthdayText(const CContactItem& item, const char* separator) {
    const int year = item.m_dtBirthday.GetYear();
    const int month = item.m_dtBirthday.GetMonth();
    const int day = item.m_dtBirthday.GetDay();
    CString text;
    if (year < 0 || year > 9999 || month < 0 || month > 99 || day < 0 || day > 99) {
        // Fields the digits below do not hold: printf's own form.
        text.Format("%04d%s%02d%s%02d", year, separator, month, separator, day);
        return text;
    }
    // Digit by digit: the date of every card, and printf is most of its cost.
    std::string& out = text.str();
    const auto two = [&out](int v) {
        out += char('0' + v / 10);
        out += char('0' + v % 10);
    };
    two(year / 100);
    two(year % 100);
    out += separator;
    two(month);
    out += separator;
    two(day);
    return text;
}

namespace {

// N:family;given;;; (five components).
void WriteName(W& w, const CContactItem& item) {
    const CString& last = item.m_strLastName;
    const CString& first = item.m_strFirstName;
    if (last.IsEmpty() && first.IsEmpty()) return;
    switch (w.GetLayout()) {
    case W::LayoutFamily4:
        // The whole value, separators included, is encoded by the builder.
        w.TextLine(w.Joined({{&last, 20}, {&first, 20}}, ";;;"), "N", "", "", "chr");
        return;
    case W::LayoutBasic:
        w.Line(w.Joined({{&last, 40}, {&first, 40}}, ";;;", true), "N", "", "", "chr", CONTENTS_ENCODING_QP_APPLIED,
               CONTENTS_CHARSET_UTF8);
        return;
    default: {
        if (!w.Check("N")) return;
        const CString kind = w.m_strKind;
        const UINT limit = w.Size("N", "", "", w.In(ModelGroup::ShortNameModels) ? 20 : 50);
        w.Line(w.Joined({{&last, limit}, {&first, limit}}, ";;;", true), "N", "", "", kind,
               CONTENTS_ENCODING_QP_APPLIED, CONTENTS_CHARSET_UTF8);
        return;
    }
    }
}

// SOUND;X-IRMC-N: the phonetic names in the N component order.
void WriteSound(W& w, const CContactItem& item) {
    if (item.m_strLastNameYomi.IsEmpty() && item.m_strFirstNameYomi.IsEmpty()) return;
    w.Line(w.Joined({{&item.m_strLastNameYomi, 50}, {&item.m_strFirstNameYomi, 50}}, ";;;", true), "SOUND", "X-IRMC-N",
           "", "", CONTENTS_ENCODING_QP_APPLIED, CONTENTS_CHARSET_UTF8);
}

bool IsCellOrHomeSlot(const W& w) {
    return w.In(ModelGroup::CellSlotEmailModels) || w.In(ModelGroup::HomeSlotEmailModels);
}

void WriteFullName(W& w, const CContactItem& item) {
    if (item.m_strFullName.IsEmpty() || IsCellOrHomeSlot(w) || !w.Check("FN")) return;
    w.ClampedTextLine(item.m_strFullName, 50, "FN", "", "", w.m_strKind);
}

// ORG:company;department;; (four components, each already encoded).
void WriteOrgWithDepartment(W& w, const CContactItem& item) {
    if (item.m_strCompany.IsEmpty() && item.m_strDepartment.IsEmpty()) return;
    if (!w.Check("ORG")) return;
    const CString kind = w.m_strKind;
    UINT limit = 50;
    if (w.GetLayout() == W::LayoutFamily4 || !w.In(ModelGroup::FixedCompanySizeModels))
        limit = w.Size("ORG", "", "", 50);
    w.Line(w.Joined({{&item.m_strCompany, limit}, {&item.m_strDepartment, limit}}, ";;", true), "ORG", "", "", kind,
           CONTENTS_ENCODING_QP_APPLIED, CONTENTS_CHARSET_UTF8);
}

// ORG with the company alone; the department is not written.
void WriteOrgCompany(W& w, const CContactItem& item) {
    if (item.m_strCompany.IsEmpty() || !w.Check("ORG")) return;
    UINT limit = 20;
    if (w.In(ModelGroup::InternetSlotEmailModels))
        limit = 32;
    else if (IsCellOrHomeSlot(w))
        limit = 64;
    else if (w.In(ModelGroup::MidLengthCompanyModels))
        limit = 50;
    w.ClampedTextLine(item.m_strCompany, limit, "ORG", "", "", w.m_strKind);
}

void WriteTitle(W& w, const CContactItem& item, bool companyForm) {
    if (item.m_strJobTitle.IsEmpty() || !w.Check("TITLE")) return;
    const CString kind = w.m_strKind;
    const UINT limit = companyForm ? w.Size("TITLE", "", "", 20) : 50;
    w.ClampedTextLine(item.m_strJobTitle, limit, "TITLE", "", "", kind);
}

void WriteNickname(W& w, const CContactItem& item) {
    if (item.m_strNickname.IsEmpty() || !w.Check("NICKNAME")) return;
    w.ClampedTextLine(item.m_strNickname, 50, "NICKNAME", "", "", w.m_strKind);
}

void WriteNote(W& w, const CContactItem& item) {
    if (item.m_strNote.IsEmpty()) return;
    switch (w.GetLayout()) {
    case W::LayoutFamily4:
        w.ClampedTextLine(item.m_strNote, 50, "NOTE", "", "", "chr");
        return;
    case W::LayoutBasic: {
        const UINT limit = w.Size("NOTE", "", "", w.In(ModelGroup::LongNoteModels) ? 100 : 50);
        w.ClampedTextLine(item.m_strNote, limit, "NOTE", "", "", "chr");
        return;
    }
    default: {
        if (!w.Check("NOTE")) return;
        UINT limit = 100;
        if (w.In(ModelGroup::InternetSlotEmailModels))
            limit = 256;
        else if (IsCellOrHomeSlot(w))
            limit = 512;
        w.ClampedTextLine(item.m_strNote, limit, "NOTE", "", "", w.m_strKind);
        return;
    }
    }
}

// BDAY:19991231 (no separators, no time).
void WriteBirthday(W& w, const CContactItem& item) {
    if (!HasBirthday(item)) return;
    const CString value = BirthdayText(item, "");
    if (w.GetLayout() != W::LayoutGeneral) {
        w.Line(value, "BDAY", "", "", "", CONTENTS_ENCODING_NONE, CONTENTS_CHARSET_NONE);
        return;
    }
    if (w.Check("BDAY")) w.DeclaredLine(value, "BDAY");
}

void WriteHobby(W& w, const CContactItem& item) {
    if (item.m_strHobby.IsEmpty()) return;
    const UINT limit = w.Size("X-HOBBY", "", "", w.Size("X-HOBBY", "", "", 100));
    w.ClampedTextLine(item.m_strHobby, limit, "X-HOBBY", "", "", "");
}

void WriteClass(W& w, const CContactItem& item) {
    w.Line(item.m_nSensitivity == 0 ? "PUBLIC" : "PRIVATE", "X-CLASS", "", "", "", CONTENTS_ENCODING_NONE,
           CONTENTS_CHARSET_NONE);
}

void WriteFamily4(W& w, const CContactItem& item) {
    WriteName(w, item);
    w.WriteTelephones(item);
    w.WriteEmails(item);
    WriteNote(w, item);
    WriteBirthday(w, item);
    if (!w.In(ModelGroup::ExtendedCardModels)) return;
    WriteOrgWithDepartment(w, item);
    WriteTitle(w, item, false);
    WriteNickname(w, item);
    w.WriteUrls(item);
    w.WriteAddresses(item);
}

void WriteBasic(W& w, const CContactItem& item) {
    if (w.In(ModelGroup::EarlyBirthdayModels)) {
        WriteBirthday(w, item);
        w.WriteAddresses(item);
    }
    WriteName(w, item);
    w.WriteTelephones(item);
    w.WriteEmails(item);
    WriteNote(w, item);
    w.WriteUrls(item);
    if (w.In(ModelGroup::MessengerModels)) w.WriteMessenger(item);
}

void WriteGeneral(W& w, const CContactItem& item) {
    WriteName(w, item);
    if (w.In(ModelGroup::PhoneticNameModels)) WriteSound(w, item);
    w.WriteGeneralHomeFax(item);
    WriteFullName(w, item);
    w.WriteGeneralTelephones(item);
    w.WriteEmails(item);
    w.WriteUrls(item);
    if (w.In(ModelGroup::DepartmentWritingModels)) {
        WriteOrgWithDepartment(w, item);
        WriteTitle(w, item, false);
        WriteNickname(w, item);
    } else {
        WriteOrgCompany(w, item);
        WriteNickname(w, item);
        WriteTitle(w, item, true);
    }
    w.WriteAddresses(item);
    WriteBirthday(w, item);
    WriteNote(w, item);
    if (!w.In(ModelGroup::TypedUrlModels)) return;
    WriteHobby(w, item);
    WriteClass(w, item);
}

}  // namespace

// The shared frame: trace line, capability and model present, BEGIN and
// VERSION, the layout's lines, END. The output changes only on success.
int WriteCard(CContentsCap* pCap, CContactItem* pItem, CString& strOut, bool hsp) {
    OutputDebugStringA(hsp ? "Tessaly : ContactToVCard_HSP" : "Tessaly : ContactToVCard");
    if (!pCap) return 1;
    // Without a record or a current model there is nothing to lay out.
    const CConfigA* pModel = GetCurrentModel();
    if (!pItem || !pModel) return 1;

    PrefetchRecord(*pItem, kContactMembers);
    W w(*pCap, *pModel);
    if (hsp) w.SetLayout(W::LayoutHSP);
    // Room for a typical card up front: the text would otherwise be
    // reallocated several times on its way to several hundred bytes.
    w.Text().str().reserve(768);
    w.Text() = kBegin;
    switch (w.GetLayout()) {
    case W::LayoutFamily4:
        WriteFamily4(w, *pItem);
        break;
    case W::LayoutBasic:
        WriteBasic(w, *pItem);
        break;
    case W::LayoutGeneral:
        WriteGeneral(w, *pItem);
        break;
    case W::LayoutHSP:
        WriteHSP(w, *pItem);
        break;
    }
    w.Text() += kEnd;
    strOut = std::move(w.Text());
    return 0;
}

int CVCardParser::ContactToVCard(CContactItem* pItem, CString& strOut) {
    return WriteCard(m_pCap, pItem, strOut, false);
}
