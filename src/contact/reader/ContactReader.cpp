// The contact reader: fills a freshly constructed contact record from the
// parsed property list of one vCard, following the current model's family,
// model groups and ordered e-mail setting.
#include <cstddef>
#include <span>
#include <vector>

#include "contact/reader/ContactReaderSupport_p.h"
#include "models/ConfigA.h"
#include "platform/Debug.h"
#include "vobject/VCardParser.h"

using namespace contact_reader;

namespace {

// TEL;WORK;FAX:... and the rest: the first try that matches takes the number.
// VOICE is tried before VIDEO, so TEL;VIDEO;VOICE is a primary phone.
const TryRule kTelTries[] = {
    {"WORK", "FAX", &CContactItem::m_strBusinessFax}, {"WORK", "CELL", &CContactItem::m_strBusinessMobile},
    {"WORK", "", &CContactItem::m_strBusinessPhone},  {"FAX", "", &CContactItem::m_strBusinessFax},
    {"HOME", "VOICE", &CContactItem::m_strHomePhone}, {"HOME", "CELL", &CContactItem::m_strMobilePhone},
    {"HOME", "", &CContactItem::m_strHomePhone},      {"CELL", "", &CContactItem::m_strMobilePhone},
    {"PAGER", "", &CContactItem::m_strPager},         {"PREF", "VIDEO", &CContactItem::m_strPager},
    {"PREF", "", &CContactItem::m_strPrimaryPhone},   {"VOICE", "", &CContactItem::m_strPrimaryPhone},
    {"ETC", "", &CContactItem::m_strPrimaryPhone},    {"VIDEO", "", &CContactItem::m_strPager},
};
// The types these tries know; a TEL with none of them is a voice number.
const std::string_view kTelTypes[] = {"WORK", "FAX", "CELL", "HOME", "VOICE", "PAGER", "PREF", "VIDEO", "ETC"};

// Lines a layout writes for a member the tries above would give another:
// tried first on that layout, so the phone's own text reads back into the
// members it was written from. The general layout writes the home fax as
// TEL;TYPE=HOME;FAX; the extended-card layout of family 4 the home fax as
// TEL;HOME;FAX, the other fax as TEL;VOICE;FAX and the home mobile as
// TEL;HOME;CELL (its mobile phone is TEL;PREF;CELL).
const TryRule kGeneralTelTries[] = {
    {"HOME", "FAX", &CContactItem::m_strHomeFax},
};
const TryRule kExtendedCardTelTries[] = {
    {"HOME", "FAX", &CContactItem::m_strHomeFax},
    {"VOICE", "FAX", &CContactItem::m_strOtherFax},
    {"HOME", "CELL", &CContactItem::m_strHomeMobile},
};

// The writer's layouts, chosen as the writer chooses them: a phone's own
// text is read by the rules of the layout that wrote it.
enum class Layout { Family4, Basic, General };
enum LayoutMask : unsigned { kFamily4 = 1, kBasic = 2, kGeneral = 4, kEveryLayout = 7 };

// How a model reads EMAIL lines. Slot rules keep the first address of each
// kind in e-mail 1 to 3; cascade rules put an address into the first free
// member of the first kind it matches, and never overwrite an earlier
// address (StoreFirst). The slot rows other than the first read into
// the ordered e-mail list instead when the model's ordered setting is on.
enum class EmailRule { Slot, SlotOrOrdered, Cascade };

struct EmailRow {
    ModelGroup group;
    EmailRule rule;
    unsigned layouts;  // where the group's writing rules hold
    TryRule tries[4];  // a try without a field ends the list
};

// A group reads by its own row only on the layouts whose writer writes its
// addresses in its forms; elsewhere its model reads by the layout's default
// row, the way its writer wrote them.
const EmailRow kEmailRows[] = {
    {ModelGroup::SlotEmailModels,
     EmailRule::Slot,
     kGeneral,
     {{"WORK", "INTERNET", &CContactItem::m_strEmail1},
      {"HOME", "INTERNET", &CContactItem::m_strEmail2},
      {"CELL", "", &CContactItem::m_strEmail3},
      {"INTERNET", "", &CContactItem::m_strEmail3}}},
    {ModelGroup::CellSlotEmailModels,
     EmailRule::SlotOrOrdered,
     kGeneral,
     {{"WORK", "INTERNET", &CContactItem::m_strEmail1},
      {"CELL", "", &CContactItem::m_strEmail2},
      {"INTERNET", "", &CContactItem::m_strEmail3}}},
    {ModelGroup::HomeSlotEmailModels,
     EmailRule::SlotOrOrdered,
     kGeneral,
     {{"WORK", "INTERNET", &CContactItem::m_strEmail1},
      {"HOME", "INTERNET", &CContactItem::m_strEmail2},
      {"CELL", "", &CContactItem::m_strEmail3}}},
    {ModelGroup::InternetSlotEmailModels,
     EmailRule::SlotOrOrdered,
     kGeneral,
     {{"WORK", "INTERNET", &CContactItem::m_strEmail1},
      {"HOME", "INTERNET", &CContactItem::m_strEmail2},
      {"INTERNET", "", &CContactItem::m_strEmail3}}},
    {ModelGroup::TypedInternetEmailModels,
     EmailRule::Cascade,
     kBasic,
     {{"WORK", "INTERNET", &CContactItem::m_strEmail1},
      {"HOME", "INTERNET", &CContactItem::m_strEmail2},
      {"INTERNET", "", &CContactItem::m_strEmail3}}},
    {ModelGroup::MailServiceEmailModels,
     EmailRule::Cascade,
     kBasic,
     {{"INTERNET", "", &CContactItem::m_strEmail1},
      {"IBMMAIL", "", &CContactItem::m_strEmail2},
      {"MCIMAIL", "", &CContactItem::m_strEmail3}}},
    {ModelGroup::HomeFirstEmailModels,
     EmailRule::Cascade,
     kGeneral,
     {{"HOME", "", &CContactItem::m_strEmail1},
      {"WORK", "", &CContactItem::m_strEmail2},
      {"", "", &CContactItem::m_strEmail1}}},
    {ModelGroup::ExtendedCardModels,
     EmailRule::Cascade,
     kFamily4 | kGeneral,
     {{"WORK", "", &CContactItem::m_strEmail1},
      {"HOME", "", &CContactItem::m_strEmail2},
      {"INTERNET", "", &CContactItem::m_strEmail3}}},
};

const EmailRow kDefaultEmailRow = {ModelGroup::Count,
                                   EmailRule::Cascade,
                                   kEveryLayout,
                                   {{"WORK", "", &CContactItem::m_strEmail1},
                                    {"HOME", "", &CContactItem::m_strEmail2},
                                    {"", "", &CContactItem::m_strEmail1}}};
// Family 4 writes e-mail 2 as EMAIL;PREF;WORK.
const EmailRow kFamily4EmailRow = {ModelGroup::Count,
                                   EmailRule::Cascade,
                                   kFamily4,
                                   {{"PREF", "WORK", &CContactItem::m_strEmail2},
                                    {"WORK", "", &CContactItem::m_strEmail1},
                                    {"HOME", "", &CContactItem::m_strEmail2},
                                    {"", "", &CContactItem::m_strEmail1}}};

// The ordered list reads every kind of address into e-mail 1 first.
const std::string_view kOrderedKeys[][2] = {{"WORK", "INTERNET"}, {"HOME", "INTERNET"}, {"CELL", ""}, {"INTERNET", ""}};

// Which ADR component feeds each address part; -1: the part is not read.
// The extended address comes from extendedIfEmpty when its own component is
// empty.
struct AddressLayout {
    ModelGroup group;
    int extended, street, city, region, postalCode, country;
    int extendedIfEmpty = -1;
};

// For the layouts that write no address: where the phones of these groups
// put the parts.
const AddressLayout kAddressLayouts[] = {
    {ModelGroup::SlotEmailModels, -1, 1, -1, -1, 5, -1},
    {ModelGroup::NoRegionAddressModels, 1, 2, 3, -1, 5, 6},
    {ModelGroup::SecondLineAddressModels, 1, 2, 3, 4, 5, 6},
};
const AddressLayout kDefaultAddressLayout = {ModelGroup::Count, 0, 2, 3, 4, 5, 6};
// The standard order (post-office box first) and the general layout's
// groups that write it; its other models write the extended address first.
// The record has no post-office box: a text that gives one and no extended
// address has it read as the extended address, as the models reading the
// first component always did.
const AddressLayout kStandardAddressLayout = {ModelGroup::Count, 1, 2, 3, 4, 5, 6, 0};
// A second-line model whose layout writes the extended address first reads
// it there, and from the second component of a text in the standard order.
const AddressLayout kExtendedFirstSecondLineLayout = {ModelGroup::Count, 0, 2, 3, 4, 5, 6, 1};
const ModelGroup kStandardOrderGroups[] = {
    ModelGroup::AddressLimitClass1Models, ModelGroup::AddressLimitClass2Models, ModelGroup::AddressLimitClass3Models,
    ModelGroup::AddressLimitClass4Models, ModelGroup::AddressLimitClass5Models, ModelGroup::InternetSlotEmailModels,
    ModelGroup::CellSlotEmailModels,      ModelGroup::HomeSlotEmailModels,
};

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
    // The general layout with the ordered e-mail setting on writes e-mail 4
    // as EMAIL;WORK;INTERNET, a line no other member of a cascade row has.
    bool fourthEmailLine = false;
    std::span<const TryRule> layoutTelTries;
    const EmailRow* emailRow = &kDefaultEmailRow;
    const AddressLayout* homeAddress = &kDefaultAddressLayout;
    const AddressLayout* businessAddress = &kDefaultAddressLayout;
};

const AddressLayout* GroupAddressLayout(const CString& name) {
    for (const AddressLayout& candidate : kAddressLayouts)
        if (IsInModelGroup(candidate.group, name)) return &candidate;
    return &kDefaultAddressLayout;
}

ModelView CurrentModelView() {
    ModelView view;
    const CConfigA* model = GetCurrentModel();
    if (!model) return view;
    const CString& name = model->m_strModelName;
    view.family = model->m_nPhoneModel;
    view.ordered = model->m_nOrderedEmail == 1;
    // A model of no family is in no group.
    if (view.family == -1) return view;
    const Layout layout = view.family == PHONE_FAMILY_4 ? Layout::Family4
                          : (view.family == PHONE_FAMILY_0 || view.family == PHONE_FAMILY_1) &&
                                  !IsPlatformBased(model->m_nPhoneModel, name)
                              ? Layout::Basic
                              : Layout::General;
    const unsigned mask = layout == Layout::Family4 ? kFamily4 : layout == Layout::Basic ? kBasic : kGeneral;
    const bool extendedCard = IsInModelGroup(ModelGroup::ExtendedCardModels, name);
    view.phoneticName = IsInModelGroup(ModelGroup::PhoneticNameModels, name);
    // The department is read where the model's layout writes it too.
    view.department = IsInModelGroup(ModelGroup::DepartmentModels, name) ||
                      (layout == Layout::General && IsInModelGroup(ModelGroup::DepartmentWritingModels, name)) ||
                      (layout == Layout::Family4 && extendedCard);
    view.typedUrl = IsInModelGroup(ModelGroup::TypedUrlModels, name);
    if (layout == Layout::General) view.layoutTelTries = kGeneralTelTries;
    view.fourthEmailLine = layout == Layout::General && view.ordered;
    if (layout == Layout::Family4 && extendedCard) view.layoutTelTries = kExtendedCardTelTries;
    if (layout == Layout::Family4) view.emailRow = &kFamily4EmailRow;
    for (const EmailRow& candidate : kEmailRows) {
        if ((candidate.layouts & mask) && IsInModelGroup(candidate.group, name)) {
            view.emailRow = &candidate;
            break;
        }
    }
    // Where the layout writes the address, its parts are read from the
    // components the writer put them in; elsewhere by the groups' table.
    const AddressLayout* groupLayout = GroupAddressLayout(name);
    const AddressLayout* extendedFirst = groupLayout->group == ModelGroup::SecondLineAddressModels
                                             ? &kExtendedFirstSecondLineLayout
                                             : &kDefaultAddressLayout;
    view.homeAddress = view.businessAddress = groupLayout;
    if (layout == Layout::Family4 && extendedCard) {
        view.homeAddress = view.businessAddress = &kStandardAddressLayout;
    } else if (layout == Layout::Basic && IsInModelGroup(ModelGroup::EarlyBirthdayModels, name)) {
        view.homeAddress =
            IsInModelGroup(ModelGroup::StandardLayoutHomeAddressModels, name) ? &kStandardAddressLayout : extendedFirst;
        view.businessAddress = IsInModelGroup(ModelGroup::StandardLayoutBusinessAddressModels, name)
                                   ? &kStandardAddressLayout
                                   : extendedFirst;
    } else if (layout == Layout::General && groupLayout->group != ModelGroup::SlotEmailModels &&
               groupLayout->group != ModelGroup::NoRegionAddressModels) {
        bool standard = false;
        for (ModelGroup g : kStandardOrderGroups) standard = standard || IsInModelGroup(g, name);
        view.homeAddress = view.businessAddress = standard ? &kStandardAddressLayout : extendedFirst;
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
    // One try of a rule table; a match is noted with where it went. A
    // telephone number (number) spills by its own kind.
    bool TryInto(const TryRule& t, const CString& raw, bool number = false) {
        Placement placed;
        const bool matched =
            number ? TryStoreNumber(*m_params, t, raw, m_item, &placed) : TryStore(*m_params, t, raw, m_item, &placed);
        if (!matched) return false;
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
    void ReadBirthdayLine(const CParsedProperty& prop);
    // X-CLASS: PRIVATE sets the sensitivity; PUBLIC is the default.
    void ReadClass(const CParsedProperty& prop);
    // A property of kTextProperties into its member; notes are joined.
    void ReadText(const CParsedProperty& prop, std::string_view name);

    CContactItem& m_item;
    const ModelView& m_model;
    CTakeRecord* m_pTake;
    ParamTexts* m_params = nullptr;  // of the property being read
    const CParsedProperty* m_prop = nullptr;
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
        ReadBirthdayLine(prop);
    } else if (name == "X-CLASS") {
        ReadClass(prop);
    } else if (name == "ADR") {
        ReadAddress(prop);
    } else {
        ReadText(prop, name);
    }
}

void ContactReading::ReadBirthdayLine(const CParsedProperty& prop) {
    if (!HasBirthday(m_item)) {
        m_item.m_dtBirthday = ReadBirthday(Component(prop, 0));
        Note(-1, m_item.m_dtBirthday.IsValid() ? TAKE_TAKEN : TAKE_UNDECODABLE, "birthday");
    } else {
        Note(-1, TAKE_MEMBER_TAKEN);
    }
}

void ContactReading::ReadClass(const CParsedProperty& prop) {
    CString value = Component(prop, 0);
    value.Trim();
    value.MakeUpper();
    if (value == "PRIVATE") m_item.m_nSensitivity = 1;
    // Public is what a record without the flag is.
    if (value == "PRIVATE" || value == "PUBLIC") Note(-1, TAKE_JOINED, "sensitivity");
}

void ContactReading::ReadText(const CParsedProperty& prop, std::string_view name) {
    for (const TextProperty& text : kTextProperties) {
        if (name != text.name) continue;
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
        return;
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
    AddDefaultTelType(*m_params, kTelTypes);
    const CString& raw = Component(prop, 0);
    for (const TryRule& t : m_model.layoutTelTries)
        if (TryInto(t, raw, true)) return;
    for (const TryRule& t : kTelTries)
        if (TryInto(t, raw, true)) return;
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
        if (m_model.fourthEmailLine && TryInto(TryRule{"WORK", "INTERNET", &CContactItem::m_strEmail4}, raw)) return;
        for (const TryRule& t : row->tries)
            if (t.field && TryInto(t, raw)) return;
        return;
    }
    // The first try that fits names the address's slot; a slot keeps the
    // first address of its kind, and a later one goes to the first free
    // e-mail member (in text order, so a phone that writes several slots
    // as one form reads them back in order).
    CString address;
    Placement placed;
    for (const TryRule& t : row->tries) {
        if (!t.field) break;
        if (!TryDecode(*m_params, t.key1, t.key2, raw, address)) continue;
        if ((m_item.*t.field).IsEmpty()) {
            m_item.*t.field = address;
            placed = Placement{t.field, false};
        } else {
            Spill(m_item, &CContactItem::m_strEmail1, address, &placed);
        }
        NoteStored(m_pTake, prop, 0, true, placed);
        return;
    }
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
    const bool home = HasParam(*m_params, "HOME");
    const AddressLayout* layout = home ? m_model.homeAddress : m_model.businessAddress;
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
    for (const auto& part : parts) {
        if (part.component >= 0 && !(m_item.*(home ? part.home : part.business)).IsEmpty()) {
            Note(-1, TAKE_MEMBER_TAKEN);
            return;
        }
    }
    for (const auto& part : parts) {
        if (part.component < 0) continue;
        const bool otherLine = part.home == &CContactItem::m_strHomeExtended && layout->extendedIfEmpty >= 0 &&
                               Component(prop, part.component).IsEmpty();
        const int component = otherLine ? layout->extendedIfEmpty : part.component;
        const CString& raw = Component(prop, component);
        if (TryDecode(*m_params, "HOME", "", raw, m_item.*part.home))
            NoteInto(m_pTake, prop, component, part.home);
        else if (TryDecode(*m_params, "WORK", "", raw, m_item.*part.business))
            NoteInto(m_pTake, prop, component, part.business);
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
