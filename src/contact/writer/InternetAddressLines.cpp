// EMAIL, URL, X-KORVEL-MESSENGER and ADR lines of ContactToVCard and
// ContactToVCard_HSP. The families differ in the slot an address goes to,
// the parameters that mark it, the length of each part and, for ADR, the
// order of the parts:
//   ADR;HOME;CHARSET=UTF-8;ENCODING=QUOTED-PRINTABLE:;;street;city;region;code;country
#include <iterator>

#include "contact/writer/ContactLineWriter_p.h"
#include "records/ItemRecords.h"

namespace {

using W = CContactLineWriter;

// One way of writing an e-mail slot. `param1` null: the slot is not
// written. `checked` asks the capability for the line's own parameters
// first. `domain` > 0 writes the split form (local part cut to 49, domain
// part to `domain`); kSplitHomeFirst does so only for the split home-first
// models.
struct MailForm {
    // Null and "" differ: null writes nothing, while "" still writes a line, just without that
    // parameter, which is how the basic table gets its bare EMAIL lines.
    const char* param1;
    const char* param2;
    bool checked;
    // 0 writes the whole address cut to the caller's limit. Above 0 the caller's limit is not
    // used, since the two halves have their own lengths.
    int domain;
};

// Negative so that it cannot be mistaken for a length; WriteMailForm turns it into 49 or 0 before
// the value is built.
constexpr int kSplitHomeFirst = -1;
// WriteMailForm reports this form as done, not as refused, so a slot holding it as `off` or `on`
// does not go on to its `refused` form.
constexpr MailForm kNone = {nullptr, nullptr, false, 0};

// A slot: the form with the ordered e-mail setting off, with it on, and the
// form tried when a checked form is refused.
struct MailSlot {
    MailForm off;
    MailForm on;
    // Reached only if the form chosen from `off` or `on` is a checked one, because an unchecked
    // form cannot be refused.
    MailForm refused;
};

// The slots go by position with m_strEmail1 to m_strEmail3. A Count entry matches any model and
// ends the search, so it has to stay last in its table; a rule placed after it would not be
// reached.
struct MailRule {
    ModelGroup group;  // Count: every other model
    MailSlot slots[3];
};

// Besides its table rows, this form serves the fourth address in WriteEmails.
constexpr MailForm kWorkInternetChecked = {"WORK", "INTERNET", true, 0};

// General layout, tested in this order.
const MailRule kGeneralMailRules[] = {
    {ModelGroup::SlotEmailModels,
     {{{"WORK", "INTERNET", false, 0}, {"WORK", "INTERNET", false, 0}, kNone},
      {{"HOME", "INTERNET", true, 0}, {"HOME", "INTERNET", true, 0}, kNone},
      {{"INTERNET", "", true, 0}, {"INTERNET", "", true, 0}, kNone}}},
    {ModelGroup::CellSlotEmailModels,
     {{kWorkInternetChecked, kWorkInternetChecked, kNone},
      {kWorkInternetChecked, {"CELL", "", false, 0}, kNone},
      {kWorkInternetChecked, {"PREF", "INTERNET", false, 0}, kNone}}},
    {ModelGroup::HomeSlotEmailModels,
     {{kWorkInternetChecked, kWorkInternetChecked, kNone},
      {kWorkInternetChecked, {"HOME", "INTERNET", false, 0}, kNone},
      {kWorkInternetChecked, {"CELL", "", false, 0}, kNone}}},
    {ModelGroup::InternetSlotEmailModels,
     {{kWorkInternetChecked, kWorkInternetChecked, kNone},
      {kWorkInternetChecked, {"HOME", "INTERNET", true, 0}, kNone},
      {kWorkInternetChecked, {"CELL", "", false, 0}, kNone}}},
    {ModelGroup::HomeFirstEmailModels,
     {{{"HOME", "", true, kSplitHomeFirst}, {"HOME", "", true, kSplitHomeFirst}, kNone},
      {{"WORK", "", true, 0}, {"WORK", "", true, 0}, kNone},
      {{"INTERNET", "", true, 0}, {"INTERNET", "", true, 0}, kNone}}},
    {ModelGroup::SplitMailboxModels,
     {{{"WORK", "", true, 50}, {"WORK", "", true, 50}, kNone},
      {{"HOME", "", true, 50}, {"HOME", "", true, 50}, kNone},
      {{"INTERNET", "", true, 50}, {"INTERNET", "", true, 50}, kNone}}},
    {ModelGroup::NarrowSplitMailboxModels,
     {{{"WORK", "", true, 49}, {"WORK", "", true, 49}, kNone},
      {{"HOME", "", true, 49}, {"HOME", "", true, 49}, kNone},
      {{"INTERNET", "", true, 49}, {"INTERNET", "", true, 49}, kNone}}},
    {ModelGroup::Count,
     {{{"WORK", "", true, 0}, {"WORK", "", true, 0}, {"PREF", "INTERNET", true, 0}},
      {{"HOME", "", true, 0}, {"HOME", "", true, 0}, kNone},
      {{"INTERNET", "", true, 0}, {"INTERNET", "", true, 0}, kNone}}},
};

// Basic-platform layout: groups with their own forms; every other model
// writes three bare EMAIL lines.
const MailRule kBasicMailRules[] = {
    {ModelGroup::TypedInternetEmailModels,
     {{{"WORK", "INTERNET", true, 0}, {"WORK", "INTERNET", true, 0}, kNone},
      {{"HOME", "INTERNET", true, 0}, {"HOME", "INTERNET", true, 0}, kNone},
      {{"INTERNET", "", true, 0}, {"INTERNET", "", true, 0}, kNone}}},
    {ModelGroup::MailServiceEmailModels,
     {{{"TYPE=INTERNET", "", false, 0}, {"TYPE=INTERNET", "", false, 0}, kNone},
      {{"TYPE=IBMMAIL", "", false, 0}, {"TYPE=IBMMAIL", "", false, 0}, kNone},
      {{"TYPE=MCIMAIL", "", false, 0}, {"TYPE=MCIMAIL", "", false, 0}, kNone}}},
    {ModelGroup::SingleEmailModels,
     {{{"", "", false, 0}, {"", "", false, 0}, kNone}, {kNone, kNone, kNone}, {kNone, kNone, kNone}}},
    {ModelGroup::Count,
     {{{"", "", false, 0}, {"", "", false, 0}, kNone},
      {{"", "", false, 0}, {"", "", false, 0}, kNone},
      {{"", "", false, 0}, {"", "", false, 0}, kNone}}},
};

// Family-4 layout, never asked.
const MailRule kFamily4MailRules[] = {
    {ModelGroup::ExtendedCardModels,
     {{{"WORK", "", false, 0}, {"WORK", "", false, 0}, kNone},
      {{"HOME", "", false, 0}, {"HOME", "", false, 0}, kNone},
      {{"INTERNET", "", false, 0}, {"INTERNET", "", false, 0}, kNone}}},
    {ModelGroup::Count,
     {{{"PREF", "INTERNET", false, 0}, {"PREF", "INTERNET", false, 0}, kNone},
      {{"PREF", "WORK", false, 0}, {"PREF", "WORK", false, 0}, kNone},
      {kNone, kNone, kNone}}},
};

template <size_t N>
const MailRule& RuleFor(const W& w, const MailRule (&rules)[N]) {
    // The first match wins, so a model that belongs to two groups takes the form of the earlier
    // row. Reordering a table can change what such a model is sent.
    for (const MailRule& rule : rules)
        if (rule.group == ModelGroup::Count || w.In(rule.group)) return rule;
    return rules[N - 1];
}

// local@domain with the local part cut to 49 and the domain part to
// `domain`; an address without an at sign is all domain part.
CString SplitAddress(const W& w, const CString& address, int domain) {
    const int at = address.Find('@');
    const CString local = at < 0 ? CString() : address.Left(at);
    const CString rest = at < 0 ? address : address.Mid(at + 1);
    return w.ClampAndEscape(local, 49) + "@" + w.ClampAndEscape(rest, UINT(domain));
}

// Writes the address in the form; false when a checked form was refused.
bool WriteMailForm(W& w, const CString& address, const MailForm& form, UINT limit) {
    // True here means there is nothing more to try, which keeps the caller from moving on to the
    // refused form.
    if (!form.param1) return true;
    // An unchecked form has no answer of its own, and m_strKind may still hold that of an earlier
    // property, so the kind is fixed here.
    CString kind = "chr";
    if (form.checked) {
        if (!w.Check("EMAIL", form.param1, form.param2)) return false;
        kind = w.m_strKind;
    }
    int domain = form.domain;
    // For a home-first model that is also in SplitHomeFirstModels the address is split at 49 and
    // 49; for the other home-first models 0 sends it whole, cut to `limit`.
    if (domain == kSplitHomeFirst) domain = w.In(ModelGroup::SplitHomeFirstModels) ? 49 : 0;
    const CString value = domain > 0 ? SplitAddress(w, address, domain) : w.ClampAndEscape(address, limit);
    w.TextLine(value, "EMAIL", form.param1, form.param2, kind);
    return true;
}

void WriteMailSlots(W& w, const CContactItem& item, const MailRule& rule, UINT limit) {
    // An empty address leaves its slot unused and the later ones do not move up: with m_strEmail1
    // empty, m_strEmail2 is still written in the second slot's form.
    const CString* addresses[3] = {&item.m_strEmail1, &item.m_strEmail2, &item.m_strEmail3};
    for (int i = 0; i < 3; ++i) {
        if (addresses[i]->IsEmpty()) continue;
        const MailSlot& slot = rule.slots[i];
        // With the general Count rule, the first address asks for WORK; if that is refused it asks
        // for PREF with INTERNET, and if that is refused too it is left out. The second address
        // has kNone as its refused form, so a refused HOME ends there.
        if (!WriteMailForm(w, *addresses[i], w.IsOrderedEmail() ? slot.on : slot.off, limit))
            WriteMailForm(w, *addresses[i], slot.refused, limit);
    }
}

// Taken by value, so the contact's own field keeps its brackets.
CString WithoutAngleBrackets(CString address) {
    address.Remove('<');
    address.Remove('>');
    return address;
}

// A value written as it stands (not quoted-printable) must not carry a line
// break: the line is not folded, so a CR or LF would end it early and start
// a line of the record's own making.
CString WithoutLineBreaks(CString value) {
    // The breaks are dropped, not replaced by a space: "12", CR, LF, "34" becomes "1234".
    value.Remove('\r');
    value.Remove('\n');
    return value;
}

// The address parts in the order of the record's fields.
struct AddressFields {
    // References into the contact, not copies, so an AddressFields must not outlive the item it
    // was made from.
    const CString& street;
    const CString& extended;
    const CString& city;
    const CString& region;
    const CString& postalCode;
    const CString& country;

    // One filled part is enough for an address to count. Callers test this before Check, so an
    // empty address does not disturb the writer's last answer.
    bool IsEmpty() const {
        return street.IsEmpty() && extended.IsEmpty() && city.IsEmpty() && region.IsEmpty() && postalCode.IsEmpty() &&
               country.IsEmpty();
    }
};

AddressFields HomeAddress(const CContactItem& item) {
    // The values are matched to the members by position, and all are CString. Swapping two members
    // of AddressFields without changing both functions would still compile and would exchange,
    // say, city and region.
    return {item.m_strHomeStreet, item.m_strHomeExtended,   item.m_strHomeCity,
            item.m_strHomeRegion, item.m_strHomePostalCode, item.m_strHomeCountry};
}

AddressFields BusinessAddress(const CContactItem& item) {
    return {item.m_strBusinessStreet, item.m_strBusinessExtended,   item.m_strBusinessCity,
            item.m_strBusinessRegion, item.m_strBusinessPostalCode, item.m_strBusinessCountry};
}

// StandardNoRegion empties the region component but keeps its place. SingleString is not handled
// by ComposeAddress, which would treat it as Standard; WriteAddresses sends it to
// SingleStringAddress instead.
enum class AddressOrder { Standard, StandardNoRegion, ExtendedFirst, SingleString };

// post-office box;extended;street;city;region;postal code;country, or with
// the extended address moved into the first component.
CString ComposeAddress(const W& w, const AddressFields& a, AddressOrder order, const UINT (&limits)[7]) {
    const CString none;
    if (order == AddressOrder::ExtendedFirst) {
        // Limits go with the component's position, not with the field. In this order the extended
        // address falls under limits[0], and limits[1] belongs to an empty component.
        const CString parts[7] = {a.extended, none, a.street, a.city, a.region, a.postalCode, a.country};
        return w.AddressValue(parts, limits);
    }
    // Seven components go out even when some are empty, since a reader finds them by counting
    // semicolons. Without the region, the postal code is still sixth and the country seventh.
    const CString parts[7] = {
        none,         a.extended, a.street, a.city, order == AddressOrder::StandardNoRegion ? none : a.region,
        a.postalCode, a.country};
    return w.AddressValue(parts, limits);
}

// The slot e-mail models keep the whole address in one component, country
// first and without separators, and the postal code (not encoded) in its own.
CString SingleStringAddress(const W& w, const AddressFields& a) {
    // Each part is cut before joining, so a long street cannot crowd out the country or city.
    // Country "KR" and city "Seoul", with the rest empty, give "KRSeoul".
    const CString joined = w.ClampAndEscape(a.country, 20) + w.ClampAndEscape(a.region, 50) +
                           w.ClampAndEscape(a.city, 50) + w.ClampAndEscape(a.street, 50) +
                           w.ClampAndEscape(a.extended, 50);
    // The semicolons keep the seven-part shape: the first component is empty, the joined text is
    // second, three to five are empty, the postal code is sixth and the seventh is empty. The code
    // is left out of the encoding, hence the removal of line breaks.
    return ";" + w.QP(joined, 50) + ";;;;" + WithoutLineBreaks(w.ClampAndEscape(a.postalCode, 20)) + ";";
}

void WriteAddress(W& w, const char* param, const CString& value) {
    // The kind comes from the writer, so the caller must have checked ADR for this same parameter
    // just before. QP_APPLIED states that the value's parts are already encoded, as
    // SingleStringAddress does itself with QP.
    w.Line(value, "ADR", param, "", w.m_strKind, CONTENTS_ENCODING_QP_APPLIED, CONTENTS_CHARSET_UTF8);
}

struct AddressRule {
    ModelGroup group;  // Count: every other model
    AddressOrder order;
    // In the order of the written components, with the postal code sixth, and not in that of
    // AddressFields, which starts with the street. The slot e-mail row leaves them at zero because
    // SingleStringAddress has its own lengths.
    UINT limits[7];
};

// General layout, tested in this order.
const AddressRule kGeneralAddressRules[] = {
    {ModelGroup::SlotEmailModels, AddressOrder::SingleString, {}},
    {ModelGroup::NoRegionAddressModels, AddressOrder::StandardNoRegion, {0, 50, 50, 50, 50, 5, 20}},
    {ModelGroup::AddressLimitClass1Models, AddressOrder::Standard, {0, 50, 50, 50, 50, 5, 20}},
    {ModelGroup::AddressLimitClass2Models, AddressOrder::Standard, {0, 50, 50, 50, 50, 20, 25}},
    {ModelGroup::AddressLimitClass3Models, AddressOrder::Standard, {0, 50, 50, 50, 50, 6, 25}},
    {ModelGroup::AddressLimitClass4Models, AddressOrder::Standard, {0, 50, 60, 50, 50, 6, 25}},
    {ModelGroup::AddressLimitClass5Models, AddressOrder::Standard, {0, 50, 50, 50, 50, 20, 20}},
    {ModelGroup::InternetSlotEmailModels, AddressOrder::Standard, {0, 64, 64, 64, 64, 20, 32}},
    {ModelGroup::CellSlotEmailModels, AddressOrder::Standard, {0, 128, 128, 128, 128, 40, 64}},
    {ModelGroup::HomeSlotEmailModels, AddressOrder::Standard, {0, 128, 128, 128, 128, 40, 64}},
    {ModelGroup::Count, AddressOrder::ExtendedFirst, {15, 15, 15, 15, 15, 15, 15}},
};

const AddressRule& GeneralAddressRule(const W& w) {
    // As with the mail rules, the first match wins: a model in both NoRegionAddressModels and a
    // limit class loses its region, because that row comes earlier.
    for (const AddressRule& rule : kGeneralAddressRules)
        if (rule.group == ModelGroup::Count || w.In(rule.group)) return rule;
    return kGeneralAddressRules[std::size(kGeneralAddressRules) - 1];
}

}  // namespace

void CContactLineWriter::WriteEmails(const CContactItem& item) {
    switch (GetLayout()) {
    case LayoutFamily4:
        // The fixed 50 fits a table whose forms are all unchecked: this layout puts no question to
        // the capability for e-mail, not even for the length.
        WriteMailSlots(*this, item, RuleFor(*this, kFamily4MailRules), 50);
        return;
    case LayoutBasic:
        WriteMailSlots(*this, item, RuleFor(*this, kBasicMailRules), Size("EMAIL", "", "", 40));
        return;
    default: {
        const UINT limit = Size("EMAIL", "", "", 100);
        WriteMailSlots(*this, item, RuleFor(*this, kGeneralMailRules), limit);
        // The fourth address has no slot in the tables. It is written with the ordered setting on
        // and if WORK with INTERNET is declared; a refusal drops it, as the result is not looked
        // at.
        if (IsOrderedEmail() && !item.m_strEmail4.IsEmpty())
            WriteMailForm(*this, item.m_strEmail4, kWorkInternetChecked, limit);
        return;
    }
    }
}

void CContactLineWriter::WriteUrls(const CContactItem& item) {
    switch (GetLayout()) {
    case LayoutFamily4: {
        // One URL only: the business one for the work-URL models, else home.
        const bool work = In(ModelGroup::WorkUrlFamily4Models);
        const CString& url = work ? item.m_strBusinessUrl : item.m_strHomeUrl;
        const char* param = work ? "WORK" : "HOME";
        // There is no falling back to the other URL: a work-URL model whose contact has just a
        // home URL gets no URL line.
        if (url.IsEmpty() || !Check("URL", param)) return;
        const CString kind = m_strKind;
        ClampedTextLine(url, Size("URL", "", param, 40), "URL", param, "", kind);
        return;
    }
    case LayoutBasic: {
        const struct {
            const CString& url;
            const char* param;
            // When the typed form is refused, the business URL may still go out as a bare URL line
            // if the phone declares that; a refused home URL is dropped.
            bool plainFallback;
        } urls[] = {{item.m_strBusinessUrl, "WORK", true}, {item.m_strHomeUrl, "HOME", false}};
        for (const auto& u : urls) {
            if (u.url.IsEmpty()) continue;
            // The length is found in two steps: this answer, asked for with 40, is handed as the
            // last argument to the second Size call in whichever branch writes the line.
            const UINT d = Size("URL", u.param, "", 40);
            if (Check("URL", u.param)) {
                const CString kind = m_strKind;
                ClampedTextLine(u.url, Size("URL", "", u.param, d), "URL", u.param, "", kind);
            } else if (u.plainFallback && Check("URL")) {
                const CString kind = m_strKind;
                ClampedTextLine(u.url, Size("URL", "", "", d), "URL", "", "", kind);
            }
        }
        return;
    }
    default: {
        const struct {
            const CString& url;
            const char* param;
            bool plainFallback;
        } urls[] = {{item.m_strBusinessUrl, "WORK", true}, {item.m_strHomeUrl, "HOME", false}};
        const UINT limit = In(ModelGroup::TypedUrlModels) ? 512 : 100;
        // The home-slot models take the address as it stands, unencoded.
        const CONTENTS_ENCODING_TYPE encoding =
            In(ModelGroup::HomeSlotEmailModels) ? CONTENTS_ENCODING_NONE : CONTENTS_ENCODING_QP;
        for (const auto& u : urls) {
            if (u.url.IsEmpty()) continue;
            if (Check("URL", u.param)) {
                // Brackets go before the cut so that they do not use up the length: with a limit
                // of 100, a 100-character address inside "<" and ">" survives whole, while cutting
                // first would lose its end.
                CString value = ClampAndEscape(WithoutAngleBrackets(u.url), limit);
                // Needed just for the unencoded form; in the other case quoted-printable encodes
                // CR and LF.
                if (encoding == CONTENTS_ENCODING_NONE) value = WithoutLineBreaks(value);
                Line(value, "URL", u.param, "", m_strKind, encoding, CONTENTS_CHARSET_UTF8);
            } else if (u.plainFallback && Check("URL")) {
                ClampedTextLine(u.url, 100, "URL", "", "", m_strKind);
            }
        }
        return;
    }
    }
}

void CContactLineWriter::WriteMessenger(const CContactItem& item) {
    // Asked before Check and then passed into the second Size call, the same two steps as for the
    // basic layout's URLs.
    const UINT d = Size("X-KORVEL-MESSENGER", "", "", 100);
    if (item.m_strMessenger.IsEmpty() || !Check("X-KORVEL-MESSENGER")) return;
    const CString kind = m_strKind;
    ClampedTextLine(item.m_strMessenger, Size("X-KORVEL-MESSENGER", "", "", d), "X-KORVEL-MESSENGER", "", "", kind);
}

void CContactLineWriter::WriteAddresses(const CContactItem& item) {
    // Both are built up front for the four layouts, at little cost because they hold references.
    // The order of the lines differs: family 4 and basic write home first, HSP and general write
    // business first.
    const AddressFields home = HomeAddress(item);
    const AddressFields business = BusinessAddress(item);
    switch (GetLayout()) {
    case LayoutFamily4: {
        static const UINT kLimits[7] = {0, 120, 120, 120, 120, 18, 120};
        if (!home.IsEmpty() && Check("ADR", "HOME"))
            WriteAddress(*this, "HOME", ComposeAddress(*this, home, AddressOrder::Standard, kLimits));
        if (!business.IsEmpty() && Check("ADR", "WORK"))
            WriteAddress(*this, "WORK", ComposeAddress(*this, business, AddressOrder::Standard, kLimits));
        return;
    }
    case LayoutBasic: {
        static const UINT kShortPostalLimits[7] = {0, 50, 50, 60, 50, 5, 20};
        static const UINT kLimits[7] = {50, 50, 50, 60, 50, 20, 50};
        // The short-postal models cut the code to 5, so "12345-6789" is sent as "12345", while the
        // others allow 20. A reference to the array keeps its length of 7 in the type, as
        // ComposeAddress requires.
        const UINT(&limits)[7] = In(ModelGroup::ShortPostalCodeModels) ? kShortPostalLimits : kLimits;
        // Home and business orders are chosen separately, so a model in just one of the two groups
        // gets its two ADR lines with the extended address in different components.
        const AddressOrder homeOrder =
            In(ModelGroup::StandardLayoutHomeAddressModels) ? AddressOrder::Standard : AddressOrder::ExtendedFirst;
        const AddressOrder businessOrder =
            In(ModelGroup::StandardLayoutBusinessAddressModels) ? AddressOrder::Standard : AddressOrder::ExtendedFirst;
        if (!home.IsEmpty() && Check("ADR", "HOME"))
            WriteAddress(*this, "HOME", ComposeAddress(*this, home, homeOrder, limits));
        if (!business.IsEmpty() && Check("ADR", "WORK"))
            WriteAddress(*this, "WORK", ComposeAddress(*this, business, businessOrder, limits));
        return;
    }
    case LayoutHSP: {
        static const UINT kLimits[7] = {0, 50, 50, 50, 50, 20, 20};
        if (!business.IsEmpty() && Check("ADR", "WORK"))
            WriteAddress(*this, "WORK", ComposeAddress(*this, business, AddressOrder::Standard, kLimits));
        if (!home.IsEmpty() && Check("ADR", "HOME"))
            WriteAddress(*this, "HOME", ComposeAddress(*this, home, AddressOrder::Standard, kLimits));
        return;
    }
    case LayoutGeneral: {
        // The rule depends on the model alone, so one lookup serves both addresses.
        const AddressRule& rule = GeneralAddressRule(*this);
        const struct {
            const AddressFields& fields;
            const char* param;
        } addresses[] = {{business, "WORK"}, {home, "HOME"}};
        for (const auto& a : addresses) {
            // Check has to stay inside the loop, directly ahead of the write: WriteAddress reads
            // the kind it leaves, and WORK and HOME may be answered differently.
            if (a.fields.IsEmpty() || !Check("ADR", a.param)) continue;
            WriteAddress(*this, a.param,
                         rule.order == AddressOrder::SingleString
                             ? SingleStringAddress(*this, a.fields)
                             : ComposeAddress(*this, a.fields, rule.order, rule.limits));
        }
        return;
    }
    }
}
