// The contact reader: fills a freshly constructed contact record from the
// parsed property list of one vCard, following the current model's family,
// model groups and ordered e-mail setting.
#include <cstddef>

#include "contact/reader/ContactReaderSupport_p.h"
#include "models/ConfigA.h"
#include "platform/Debug.h"
#include "vobject/VCardParser.h"

using namespace contact_reader;

namespace {

// TEL;WORK;FAX:... and the rest: the first try that matches takes the number.
// VOICE is tried before VIDEO, so TEL;VIDEO;VOICE is a primary phone.
const Try kTelTries[] = {
    {"WORK", "FAX", &CContactItem::m_strBusinessFax}, {"WORK", "CELL", &CContactItem::m_strBusinessMobile},
    {"WORK", "", &CContactItem::m_strBusinessPhone},  {"FAX", "", &CContactItem::m_strBusinessFax},
    {"HOME", "VOICE", &CContactItem::m_strHomePhone}, {"HOME", "CELL", &CContactItem::m_strMobilePhone},
    {"HOME", "", &CContactItem::m_strHomePhone},      {"CELL", "", &CContactItem::m_strMobilePhone},
    {"PAGER", "", &CContactItem::m_strPager},         {"PREF", "VIDEO", &CContactItem::m_strPager},
    {"PREF", "", &CContactItem::m_strPrimaryPhone},   {"VOICE", "", &CContactItem::m_strPrimaryPhone},
    {"ETC", "", &CContactItem::m_strPrimaryPhone},    {"VIDEO", "", &CContactItem::m_strPager},
};

// How a model reads EMAIL lines. Slot rules keep the first address of each
// kind in e-mail 1 to 3; cascade rules put an address into the first free
// member of the first kind it matches, and never overwrite an earlier
// address (StoreFirst). The slot rows other than the first read into
// the ordered e-mail list instead when the model's ordered setting is on.
enum class EmailRule { Slot, SlotOrOrdered, Cascade };

struct EmailRow {
    ModelGroup group;
    EmailRule rule;
    Try tries[3];
};

const EmailRow kEmailRows[] = {
    {ModelGroup::SlotEmailModels,
     EmailRule::Slot,
     {{"WORK", "INTERNET", &CContactItem::m_strEmail1},
      {"HOME", "INTERNET", &CContactItem::m_strEmail2},
      {"CELL", "", &CContactItem::m_strEmail3}}},
    {ModelGroup::CellSlotEmailModels,
     EmailRule::SlotOrOrdered,
     {{"WORK", "INTERNET", &CContactItem::m_strEmail1},
      {"CELL", "", &CContactItem::m_strEmail2},
      {"INTERNET", "", &CContactItem::m_strEmail3}}},
    {ModelGroup::HomeSlotEmailModels,
     EmailRule::SlotOrOrdered,
     {{"WORK", "INTERNET", &CContactItem::m_strEmail1},
      {"HOME", "INTERNET", &CContactItem::m_strEmail2},
      {"CELL", "", &CContactItem::m_strEmail3}}},
    {ModelGroup::InternetSlotEmailModels,
     EmailRule::SlotOrOrdered,
     {{"WORK", "INTERNET", &CContactItem::m_strEmail1},
      {"HOME", "INTERNET", &CContactItem::m_strEmail2},
      {"INTERNET", "", &CContactItem::m_strEmail3}}},
    {ModelGroup::TypedInternetEmailModels,
     EmailRule::Cascade,
     {{"WORK", "INTERNET", &CContactItem::m_strEmail1},
      {"HOME", "INTERNET", &CContactItem::m_strEmail2},
      {"INTERNET", "", &CContactItem::m_strEmail3}}},
    {ModelGroup::MailServiceEmailModels,
     EmailRule::Cascade,
     {{"INTERNET", "", &CContactItem::m_strEmail1},
      {"IBMMAIL", "", &CContactItem::m_strEmail2},
      {"MCIMAIL", "", &CContactItem::m_strEmail3}}},
    {ModelGroup::HomeFirstEmailModels,
     EmailRule::Cascade,
     {{"HOME", "", &CContactItem::m_strEmail1},
      {"WORK", "", &CContactItem::m_strEmail2},
      {"", "", &CContactItem::m_strEmail1}}},
    {ModelGroup::ExtendedCardModels,
     EmailRule::Cascade,
     {{"WORK", "", &CContactItem::m_strEmail1},
      {"HOME", "", &CContactItem::m_strEmail2},
      {"INTERNET", "", &CContactItem::m_strEmail3}}},
};

const EmailRow kDefaultEmailRow = {ModelGroup::Count,
                                   EmailRule::Cascade,
                                   {{"WORK", "", &CContactItem::m_strEmail1},
                                    {"HOME", "", &CContactItem::m_strEmail2},
                                    {"", "", &CContactItem::m_strEmail1}}};

// The ordered list reads every kind of address into e-mail 1 first.
const std::string_view kOrderedKeys[][2] = {{"WORK", "INTERNET"}, {"HOME", "INTERNET"}, {"CELL", ""}, {"INTERNET", ""}};

// Which ADR component feeds each address part; -1: the part is not read.
struct AddressLayout {
    ModelGroup group;
    int extended, street, city, region, postalCode, country;
};

const AddressLayout kAddressLayouts[] = {
    {ModelGroup::SlotEmailModels, -1, 1, -1, -1, 5, -1},
    {ModelGroup::NoRegionAddressModels, 1, 2, 3, -1, 5, 6},
    {ModelGroup::SecondLineAddressModels, 1, 2, 3, 4, 5, 6},
};
const AddressLayout kDefaultAddressLayout = {ModelGroup::Count, 0, 2, 3, 4, 5, 6};

// Simple text properties: the whole value into one field, no keys.
struct TextProperty {
    const char* name;
    Field field;
};

const TextProperty kTextProperties[] = {
    {"X-KORVEL-MESSENGER", &CContactItem::m_strMessenger},
    {"X-HOBBY", &CContactItem::m_strHobby},
    {"NOTE", &CContactItem::m_strNote},
    {"TITLE", &CContactItem::m_strJobTitle},
    {"NICKNAME", &CContactItem::m_strNickname},
};

// The part of the current model the reader looks at, its groups asked once
// per item; no current model reads as a model of no family in no group.
struct ModelView {
    std::int32_t family = -1;
    bool ordered = false;
    bool phoneticName = false;
    bool department = false;
    bool typedUrl = false;
    const EmailRow* emailRow = &kDefaultEmailRow;
    const AddressLayout* addressLayout = &kDefaultAddressLayout;
};

ModelView CurrentModelView() {
    ModelView view;
    const CConfigA* model = GetCurrentModel();
    if (!model) return view;
    const CString& name = model->m_strModelName;
    view.family = model->m_nPhoneModel;
    view.ordered = model->m_nOrderedEmail == 1;
    // A model of no family is in no group.
    if (view.family == -1) return view;
    view.phoneticName = IsInModelGroup(ModelGroup::PhoneticNameModels, name);
    view.department = IsInModelGroup(ModelGroup::DepartmentModels, name);
    view.typedUrl = IsInModelGroup(ModelGroup::TypedUrlModels, name);
    for (const EmailRow& candidate : kEmailRows) {
        if (IsInModelGroup(candidate.group, name)) {
            view.emailRow = &candidate;
            break;
        }
    }
    for (const AddressLayout& candidate : kAddressLayouts) {
        if (IsInModelGroup(candidate.group, name)) {
            view.addressLayout = &candidate;
            break;
        }
    }
    return view;
}

class ContactReading {
public:
    ContactReading(CContactItem& item, const ModelView& model) : m_item(item), m_model(model) {}

    void Read(const CParsedProperty& prop);
    void Finish();

private:
    bool TryInto(const Try& t, const CString& raw) { return TryStore(*m_params, t, raw, m_item); }
    // Decodes raw without keys into member when the member is still empty.
    void ReadFirst(const CString& raw, CString& member);
    void ReadTel(const CParsedProperty& prop);
    void ReadEmail(const CParsedProperty& prop);
    void ReadUrl(const CParsedProperty& prop);
    void ReadAddress(const CParsedProperty& prop);

    CContactItem& m_item;
    const ModelView& m_model;
    ParamTexts* m_params = nullptr;  // of the property being read
    bool m_slotTaken[3] = {false, false, false};
    CStringArray m_orderedEmail;
    CString m_scratch;  // a whole value joined from its components
};

void ContactReading::Read(const CParsedProperty& prop) {
    ParamTexts params(prop);
    m_params = &params;
    const std::string_view name = BaseNameView(prop);
    if (name == "N") {
        // A name is one unit: a second N line leaves the first name whole.
        if (m_item.m_strLastName.IsEmpty() && m_item.m_strFirstName.IsEmpty()) {
            TryDecode(*m_params, "", "", Component(prop, 0), m_item.m_strLastName);
            TryDecode(*m_params, "", "", Component(prop, 1), m_item.m_strFirstName);
        }
    } else if (name == "FN") {
        if (m_model.family != PHONE_FAMILY_4 && m_item.m_strFullName.IsEmpty())
            ReadFirst(WholeValueRef(prop, m_scratch), m_item.m_strFullName);
    } else if (name == "SOUND") {
        if (m_model.phoneticName && m_item.m_strLastNameYomi.IsEmpty() && m_item.m_strFirstNameYomi.IsEmpty()) {
            TryDecode(*m_params, "", "", Component(prop, 0), m_item.m_strLastNameYomi);
            TryDecode(*m_params, "", "", Component(prop, 1), m_item.m_strFirstNameYomi);
        }
    } else if (name == "TEL" || name == "EMAIL" || name == "URL") {
        // Phones send unused entries as empty lines ("EMAIL;INTERNET:"
        // after the one real address). They carry no number or address, so
        // they neither overwrite an earlier one nor take its place.
        if (Component(prop, 0).IsEmpty()) return;
        if (name == "TEL")
            ReadTel(prop);
        else if (name == "EMAIL")
            ReadEmail(prop);
        else
            ReadUrl(prop);
    } else if (name == "ORG") {
        ReadFirst(Component(prop, 0), m_item.m_strCompany);
        if (m_model.department && prop.m_arrValues.GetSize() > 1) ReadFirst(Component(prop, 1), m_item.m_strDepartment);
    } else if (name == "BDAY") {
        if (!HasBirthday(m_item)) m_item.m_dtBirthday = ReadBirthday(Component(prop, 0));
    } else if (name == "X-CLASS") {
        CString value = Component(prop, 0);
        value.Trim();
        value.MakeUpper();
        if (value == "PRIVATE") m_item.m_nSensitivity = 1;
    } else if (name == "ADR") {
        ReadAddress(prop);
    } else {
        for (const TextProperty& text : kTextProperties) {
            if (name == text.name) {
                if (text.field == &CContactItem::m_strNote) {
                    if (m_item.m_strNote.IsEmpty()) {
                        TryDecode(*m_params, "", "", WholeValueRef(prop, m_scratch), m_item.m_strNote);
                    } else {
                        CString note;
                        TryDecode(*m_params, "", "", WholeValueRef(prop, m_scratch), note);
                        AppendNote(m_item.m_strNote, note);
                    }
                } else if ((m_item.*text.field).IsEmpty()) {
                    ReadFirst(WholeValueRef(prop, m_scratch), m_item.*text.field);
                }
                break;
            }
        }
    }
}

void ContactReading::ReadFirst(const CString& raw, CString& member) {
    // A member already read keeps its value; a free one takes the decoded
    // value in place.
    if (member.IsEmpty()) TryDecode(*m_params, "", "", raw, member);
}

void ContactReading::ReadTel(const CParsedProperty& prop) {
    AddDefaultTelType(*m_params);
    const CString& raw = Component(prop, 0);
    for (const Try& t : kTelTries)
        if (TryInto(t, raw)) return;
}

void ContactReading::ReadEmail(const CParsedProperty& prop) {
    const CString& raw = Component(prop, 0);
    const EmailRow* row = m_model.emailRow;
    if (row->rule == EmailRule::SlotOrOrdered && m_model.ordered) {
        CString address;
        bool any = false;
        for (const auto& keys : kOrderedKeys) any = TryDecode(*m_params, keys[0], keys[1], raw, address) || any;
        // A line of none of these kinds carries no address for the list; an
        // address already in it would only take the place of a later one.
        if (!any) return;
        for (int i = 0; i < m_orderedEmail.GetSize(); ++i)
            if (m_orderedEmail.GetAt(i) == address) return;
        m_orderedEmail.Add(address);
        return;
    }
    if (row->rule == EmailRule::Cascade) {
        for (const Try& t : row->tries)
            if (TryInto(t, raw)) return;
        return;
    }
    // Each slot keeps the first address of its kind; an address whose
    // fitting slots are all taken goes to the first free e-mail member.
    CString address;
    bool fits = false;
    for (int slot = 0; slot < 3; ++slot) {
        const Try& t = row->tries[slot];
        if (!TryDecode(*m_params, t.key1, t.key2, raw, address)) continue;
        fits = true;
        if (m_slotTaken[slot] || !(m_item.*t.field).IsEmpty()) continue;
        if (StoreFirst(m_item, t.field, address)) m_slotTaken[slot] = true;
        return;
    }
    if (fits) StoreFirst(m_item, &CContactItem::m_strEmail1, address);
}

void ContactReading::ReadUrl(const CParsedProperty& prop) {
    const CString& raw = WholeValueRef(prop, m_scratch);
    if (TryStore(*m_params, "WORK", "", raw, m_item, &CContactItem::m_strBusinessUrl)) return;
    if (TryStore(*m_params, "HOME", "", raw, m_item, &CContactItem::m_strHomeUrl)) return;
    if (!m_model.typedUrl) TryStore(*m_params, "", "", raw, m_item, &CContactItem::m_strBusinessUrl);
}

void ContactReading::ReadAddress(const CParsedProperty& prop) {
    AddDefaultAdrType(*m_params);
    const AddressLayout* layout = m_model.addressLayout;
    const struct {
        int component;
        Field home;
        Field business;
    } parts[] = {
        {layout->extended, &CContactItem::m_strHomeExtended, &CContactItem::m_strBusinessExtended},
        {layout->street, &CContactItem::m_strHomeStreet, &CContactItem::m_strBusinessStreet},
        {layout->city, &CContactItem::m_strHomeCity, &CContactItem::m_strBusinessCity},
        {layout->region, &CContactItem::m_strHomeRegion, &CContactItem::m_strBusinessRegion},
        {layout->postalCode, &CContactItem::m_strHomePostalCode, &CContactItem::m_strBusinessPostalCode},
        {layout->country, &CContactItem::m_strHomeCountry, &CContactItem::m_strBusinessCountry},
    };
    // An address is one unit: one whose parts are already read keeps them
    // all, and a later address of that kind is dropped.
    const bool home = HasParam(*m_params, "HOME");
    for (const auto& part : parts)
        if (part.component >= 0 && !(m_item.*(home ? part.home : part.business)).IsEmpty()) return;
    for (const auto& part : parts) {
        if (part.component < 0) continue;
        const CString& raw = Component(prop, part.component);
        if (!TryDecode(*m_params, "HOME", "", raw, m_item.*part.home))
            TryDecode(*m_params, "WORK", "", raw, m_item.*part.business);
    }
}

void ContactReading::Finish() {
    if (!m_model.ordered) return;
    // The list fills the e-mail members in text order, each into the first
    // free one.
    for (int i = 0; i < m_orderedEmail.GetSize(); ++i)
        StoreFirst(m_item, &CContactItem::m_strEmail1, m_orderedEmail.GetAt(i));
    m_orderedEmail.RemoveAll();
}

}  // namespace

int CVCardParser::PostParseProcess(CContactItem* pItem) {
    OutputDebugStringA("Tessaly : PostParseProcess(Vcard)");
    if (pItem) {
        const ModelView model = CurrentModelView();
        ContactReading reading(*pItem, model);
        for (POSITION pos = m_listProperty.GetHeadPosition(); pos;)
            reading.Read(*static_cast<const CParsedProperty*>(m_listProperty.GetNext(pos)));
        reading.Finish();
    }
    OutputDebugStringA("Tessaly : ~PostParseProcess(Vcard)");
    return 0;
}
