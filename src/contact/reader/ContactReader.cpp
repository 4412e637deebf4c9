// The contact reader: fills a freshly constructed contact record from the
// parsed property list of one vCard, following the current model's family,
// model groups and ordered e-mail setting.
#include <cstddef>
#include <vector>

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
    ContactReading(CContactItem& item, const ModelView& model, CTakeRecord* pTake)
        : m_item(item), m_model(model), m_pTake(pTake) {}

    void Read(const CParsedProperty& prop);
    void Finish();

private:
    // One try of a rule table; a match is noted with where it went.
    bool TryInto(const Try& t, const CString& raw) {
        Placement placed;
        if (!TryStore(*m_params, t, raw, m_item, &placed)) return false;
        NoteStored(m_pTake, *m_prop, 0, true, placed);
        return true;
    }
    // Decodes raw (component, -1 the whole value) without keys into field
    // when the member is still empty.
    void ReadFirst(const CString& raw, Field field, int component);
    // Both parts of a name (N, SOUND) into two members, or none when the
    // record holds a name already.
    void ReadName(const CParsedProperty& prop, Field first, Field second);
    void Note(int component, TAKE_OUTCOME outcome, const char* member = nullptr) {
        NoteTake(m_pTake, *m_prop, component, outcome, member);
    }
    void ReadTel(const CParsedProperty& prop);
    void ReadEmail(const CParsedProperty& prop);
    void ReadUrl(const CParsedProperty& prop);
    void ReadAddress(const CParsedProperty& prop);

    CContactItem& m_item;
    const ModelView& m_model;
    CTakeRecord* m_pTake;
    ParamTexts* m_params = nullptr;  // of the property being read
    const CParsedProperty* m_prop = nullptr;
    bool m_slotTaken[3] = {false, false, false};
    CStringArray m_orderedEmail;
    std::vector<const CParsedProperty*> m_orderedFrom;  // the line of each (with a take record)
    CString m_scratch;                                  // a whole value joined from its components
};

void ContactReading::Read(const CParsedProperty& prop) {
    ParamTexts params(prop);
    m_params = &params;
    m_prop = &prop;
    const std::string_view name = BaseNameView(prop);
    if (name == "N") {
        // A name is one unit: a second N line leaves the first name whole.
        ReadName(prop, &CContactItem::m_strLastName, &CContactItem::m_strFirstName);
    } else if (name == "FN") {
        if (m_model.family != PHONE_FAMILY_4)
            ReadFirst(WholeValueRef(prop, m_scratch), &CContactItem::m_strFullName, -1);
    } else if (name == "SOUND") {
        if (m_model.phoneticName) ReadName(prop, &CContactItem::m_strLastNameYomi, &CContactItem::m_strFirstNameYomi);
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
        ReadFirst(Component(prop, 0), &CContactItem::m_strCompany, 0);
        if (m_model.department && prop.m_arrValues.GetSize() > 1)
            ReadFirst(Component(prop, 1), &CContactItem::m_strDepartment, 1);
    } else if (name == "BDAY") {
        if (!HasBirthday(m_item)) {
            m_item.m_dtBirthday = ReadBirthday(Component(prop, 0));
            Note(-1, m_item.m_dtBirthday.IsValid() ? TAKE_TAKEN : TAKE_UNDECODABLE, "birthday");
        } else {
            Note(-1, TAKE_MEMBER_TAKEN);
        }
    } else if (name == "X-CLASS") {
        CString value = Component(prop, 0);
        value.Trim();
        value.MakeUpper();
        if (value == "PRIVATE") m_item.m_nSensitivity = 1;
        // Public is what a record without the flag is.
        if (value == "PRIVATE" || value == "PUBLIC") Note(-1, TAKE_JOINED, "sensitivity");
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
                    Note(-1, TAKE_JOINED, MemberName(text.field));
                } else {
                    ReadFirst(WholeValueRef(prop, m_scratch), text.field, -1);
                }
                break;
            }
        }
    }
}

void ContactReading::ReadFirst(const CString& raw, Field field, int component) {
    // A member already read keeps its value; a free one takes the decoded
    // value in place.
    CString& member = m_item.*field;
    if (member.IsEmpty()) {
        TryDecode(*m_params, "", "", raw, member);
        Note(component, TAKE_TAKEN, MemberName(field));
    } else if (m_pTake) {
        CString value;
        TryDecode(*m_params, "", "", raw, value);
        if (value == member)
            Note(component, TAKE_JOINED, MemberName(field));
        else
            Note(component, TAKE_MEMBER_TAKEN);
    }
}

void ContactReading::ReadName(const CParsedProperty& prop, Field first, Field second) {
    if (!(m_item.*first).IsEmpty() || !(m_item.*second).IsEmpty()) {
        Note(-1, TAKE_MEMBER_TAKEN);
        return;
    }
    TryDecode(*m_params, "", "", Component(prop, 0), m_item.*first);
    TryDecode(*m_params, "", "", Component(prop, 1), m_item.*second);
    Note(0, TAKE_TAKEN, MemberName(first));
    Note(1, TAKE_TAKEN, MemberName(second));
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
        for (int i = 0; i < m_orderedEmail.GetSize(); ++i) {
            if (m_orderedEmail.GetAt(i) == address) {
                if (m_pTake) m_orderedFrom.push_back(&prop);
                return;
            }
        }
        m_orderedEmail.Add(address);
        if (m_pTake) m_orderedFrom.push_back(&prop);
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
    Placement placed;
    for (int slot = 0; slot < 3; ++slot) {
        const Try& t = row->tries[slot];
        if (!TryDecode(*m_params, t.key1, t.key2, raw, address)) continue;
        fits = true;
        if (m_slotTaken[slot] || !(m_item.*t.field).IsEmpty()) continue;
        if (StoreFirst(m_item, t.field, address, &placed)) m_slotTaken[slot] = true;
        NoteStored(m_pTake, prop, 0, true, placed);
        return;
    }
    if (fits) StoreFirst(m_item, &CContactItem::m_strEmail1, address, &placed);
    NoteStored(m_pTake, prop, 0, fits, placed);
}

void ContactReading::ReadUrl(const CParsedProperty& prop) {
    const CString& raw = WholeValueRef(prop, m_scratch);
    Placement placed;
    bool matched = TryStore(*m_params, "WORK", "", raw, m_item, &CContactItem::m_strBusinessUrl, &placed) ||
                   TryStore(*m_params, "HOME", "", raw, m_item, &CContactItem::m_strHomeUrl, &placed);
    if (!matched && !m_model.typedUrl)
        matched = TryStore(*m_params, "", "", raw, m_item, &CContactItem::m_strBusinessUrl, &placed);
    NoteStored(m_pTake, prop, -1, matched, placed);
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
    for (const auto& part : parts) {
        if (part.component >= 0 && !(m_item.*(home ? part.home : part.business)).IsEmpty()) {
            Note(-1, TAKE_MEMBER_TAKEN);
            return;
        }
    }
    for (const auto& part : parts) {
        if (part.component < 0) continue;
        const CString& raw = Component(prop, part.component);
        if (TryDecode(*m_params, "HOME", "", raw, m_item.*part.home))
            NoteInto(m_pTake, prop, part.component, part.home);
        else if (TryDecode(*m_params, "WORK", "", raw, m_item.*part.business))
            NoteInto(m_pTake, prop, part.component, part.business);
    }
}

void ContactReading::Finish() {
    if (!m_model.ordered) return;
    // The list fills the e-mail members in text order, each into the first
    // free one.
    std::vector<Placement> placed(std::size_t(m_orderedEmail.GetSize()));
    for (int i = 0; i < m_orderedEmail.GetSize(); ++i)
        StoreFirst(m_item, &CContactItem::m_strEmail1, m_orderedEmail.GetAt(i), &placed[std::size_t(i)]);
    // Each line's address went where the list's entry of it went.
    for (const CParsedProperty* prop : m_orderedFrom) {
        ParamTexts params(*prop);
        CString address;
        for (const auto& keys : kOrderedKeys) TryDecode(params, keys[0], keys[1], Component(*prop, 0), address);
        for (int i = 0; i < m_orderedEmail.GetSize(); ++i) {
            if (m_orderedEmail.GetAt(i) != address) continue;
            // A later line of the same address finds it there already.
            Placement& p = placed[std::size_t(i)];
            NoteStored(m_pTake, *prop, 0, true, p);
            p.already = true;
            break;
        }
    }
    m_orderedFrom.clear();
    m_orderedEmail.RemoveAll();
}

}  // namespace

int CVCardParser::PostParseProcess(CContactItem* pItem) {
    OutputDebugStringA("Tessaly : PostParseProcess(Vcard)");
    if (pItem) {
        const ModelView model = CurrentModelView();
        ContactReading reading(*pItem, model, m_pTake);
        for (POSITION pos = m_listProperty.GetHeadPosition(); pos;)
            reading.Read(*static_cast<const CParsedProperty*>(m_listProperty.GetNext(pos)));
        reading.Finish();
    }
    OutputDebugStringA("Tessaly : ~PostParseProcess(Vcard)");
    return 0;
}
