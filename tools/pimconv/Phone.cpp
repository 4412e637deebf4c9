#include "pimconv/Phone.h"

#include <climits>
#include <cstdlib>
#include <exception>
#include <filesystem>

#include "datetime/DateTimeForms.h"
#include "manager/HostWrappers.h"
#include "pimconv/ConfigLoader.h"
#include "pimconv/DevInfLoader.h"
#include "pimconv/ProfileLoader.h"
#include "platform/CodePage.h"
#include "records/ItemRecords.h"

namespace pimconv {

namespace {

// One known file stands for the whole data directory. The error_code overload makes a path that
// can't be examined count as "no data" instead of throwing.
bool HasData(const std::string& dir) {
    std::error_code ec;
    return std::filesystem::exists(dir + "/config/capability-full.xml", ec);
}

std::string& Fallback() {
    static std::string dir;
    return dir;
}

}  // namespace

void SetDataDirectoryFallback(const std::string& dir) { Fallback() = dir; }

const char* ContentTypeOf(ItemKind kind) {
    if (kind == ItemKind::Contact) return "text/x-vcard";
    return kind == ItemKind::Memo ? "" : "text/x-vcalendar";
}

std::string DataDirectory() {
    if (const char* dir = std::getenv("PIMCONV_DATA_DIR"); dir && *dir) return dir;
    // An installed tool takes the data installed with it (bin/../share/pimconv),
    // not that of the tree it was built from, which may have changed since.
    std::error_code ec;
    const std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe", ec);
    if (!ec) {
        const std::string installed = (self.parent_path().parent_path() / "share" / "pimconv").string();
        if (HasData(installed)) return installed;
    }
    // So does a front end installed apart from the tool (the Python module).
    if (!Fallback().empty() && HasData(Fallback())) return Fallback();
    return PIMCONV_SOURCE_DIR_DEFAULT;
}

std::string DefaultConfigurationPath() {
    const std::string path = DataDirectory() + "/config/example.json";
    std::error_code ec;
    return std::filesystem::exists(path, ec) ? path : std::string();
}

Phone::Phone() : m_modelConfiguration(std::make_shared<ModelConfiguration>()) {}

Phone::~Phone() {
    // The current model must not outlive the configuration it points to.
    if (GetThreadModelState() == &m_threadState) SetThreadModelState(nullptr);
    if (GetCurrentModel() == &m_config) SetCurrentModel(nullptr);
}

namespace {

// The family a phone's options name: --family, else the listed model's,
// else none where a profile describes the phone (hasModel false); an error
// for an unknown family, a model not listed, or no phone at all.
bool ChooseFamily(const PhoneOptions& options, const ModelConfiguration& configuration,
                  const ModelConfiguration::Model* listed, PHONE_MODEL_& family, bool& hasModel,
                  PhoneSetupError& error) {
    if (!options.family.empty()) {
        if (!ParseFamily(options.family, family)) {
            error.option = "family";
            error.message = "unknown family \"" + options.family +
                            "\" (PHONE_FAMILY_0 ... PHONE_FAMILY_5, PHONE_MODEL_HSP or a number such as 0x50004)";
            return false;
        }
    } else if (listed) {
        family = listed->family;
    } else if (options.model.empty()) {
        if (options.profilePath.empty()) {
            error.noPhone = true;
            error.message = "no phone given: a family, or a model of the configuration's \"models\"";
            return false;
        }
        // The profile describes the phone; the model is only read by the
        // decode mode that follows it.
        hasModel = false;
    } else {
        error.option = "model";
        error.message = "\"" + options.model + "\" is not in the configuration's \"models\"";
        const std::string similar = SimilarModelName(configuration, options.model);
        error.message += similar.empty() ? "; give --family" : "; did you mean \"" + similar + "\"?";
        return false;
    }
    return true;
}

// A family with a mistyped model name sets up a phone that no group
// holds for; worth a word when a listed model is that near.
void WarnNearModel(const PhoneOptions& options, const ModelConfiguration& configuration,
                   const ModelConfiguration::Model* listed, std::vector<std::string>& warnings) {
    if (listed || options.model.empty() || options.configPath.empty()) return;
    const std::string similar = SimilarModelName(configuration, options.model);
    if (!similar.empty())
        warnings.push_back("model \"" + options.model + "\" is not in the configuration's \"models\"; did you mean \"" +
                           similar + "\"?");
}

// The code page of text from the phone that declares none and is not UTF-8.
bool ApplyCharset(const PhoneOptions& options, CConfigA& config, PhoneSetupError& error) {
    if (options.charset.empty()) return true;
    const UINT codePage = CodePageFromCharsetName(options.charset);
    if (codePage == 0) {
        error.option = "charset";
        error.message = "unknown charset \"" + options.charset + "\" (a name such as ISO-8859-7, KOI8-R, Shift_JIS)";
        return false;
    }
    config.SetUndeclaredCodePage(codePage);
    return true;
}

// Such a model's events and tasks go out without their dates: say so
// once, before the first item, rather than let every item look whole.
// The phone's model must be the current one.
void WarnNoDates(const PhoneOptions& options, PHONE_MODEL_ family, std::vector<std::string>& warnings) {
    if (options.contentType == "text/x-vcalendar" && !ModelWritesDates())
        warnings.push_back((options.model.empty() ? std::string("a ") + FamilyName(family) + " phone without a model"
                                                  : "model \"" + options.model + "\" (" + FamilyName(family) + ")") +
                           " writes no dates: it is not in IsUseUTCA, and only PHONE_FAMILY_0, PHONE_FAMILY_1 and "
                           "PHONE_FAMILY_4 have a local date form");
}

}  // namespace

bool Phone::Setup(const PhoneOptions& options, std::vector<std::string>& warnings, PhoneSetupError& error) {
    error = PhoneSetupError();
    m_declaredSizes.clear();  // the capabilities change
    auto configuration = std::make_shared<ModelConfiguration>();
    if (!options.configPath.empty() &&
        !LoadModelConfigurationFile(options.configPath, *configuration, warnings, error.message))
        return false;
    m_modelConfiguration = configuration;

    const ModelConfiguration::Model* listed = configuration->FindModel(options.model);
    PHONE_MODEL_ family = PHONE_FAMILY_0;
    m_hasModel = true;
    if (!ChooseFamily(options, *configuration, listed, family, m_hasModel, error)) return false;
    WarnNearModel(options, *configuration, listed, warnings);
    std::int32_t ordered = listed ? listed->orderedEmail : 0;
    if (options.orderedEmail >= 0) ordered = options.orderedEmail;
    m_config = CConfigA(family, CString(options.model.c_str()), ordered);
    if (!ApplyCharset(options, m_config, error)) return false;

    if (!options.profilePath.empty()) return SetupProfile(options.profilePath, error);
    m_manager = std::make_unique<CSMLParseManager>();
    Activate();
    WarnNoDates(options, family, warnings);
    if (!options.needsCapabilities && options.devinfPath.empty()) return true;
    return TakeDevInf(options, error);
}

bool Phone::SetupProfile(const std::string& path, PhoneSetupError& error) {
    auto profile = std::make_unique<CDeviceProfile>();
    if (!LoadDeviceProfileFile(path, *profile, error.message)) return false;
    m_profile = std::move(profile);
    m_manager12 = std::make_unique<CSMLParseManager12>();
    m_manager12->InitDeviceProfile(m_profile.get());
    m_manager12->SetContentsCapablity(CString("text/x-vcard"));
    m_manager12->SetContentsCapablity(CString("text/x-vcalendar"));
    Activate();
    return true;
}

bool Phone::TakeDevInf(const PhoneOptions& options, PhoneSetupError& error) {
    const std::string devinf =
        options.devinfPath.empty() ? DataDirectory() + "/config/capability-full.xml" : options.devinfPath;
    DevInfCapabilities caps;
    if (!LoadDevInfFile(devinf, caps, error.message)) return false;
    m_devinfPath = devinf;
    // The phone keeps a view of each capability the manager took; one it
    // refused is freed with caps and counts as not declared.
    const auto hand = [&](ContentsCapPtr& cap) -> const CContentsCap* {
        const CContentsCap* view = cap.get();
        return cap && HandCapabilityTo(*m_manager, cap) == 1 ? view : nullptr;
    };
    m_vcardCap = hand(caps.vcard);
    m_vcalendarCap = hand(caps.vcalendar);
    // A phone that declares nothing for the items would fail each one alike.
    return Declares(options.contentType, error.message);
}

bool Phone::Declares(const std::string& contentType, std::string& error) const {
    if (!m_manager || m_devinfPath.empty()) return true;
    if ((contentType == "text/x-vcard" && !m_vcardCap) || (contentType == "text/x-vcalendar" && !m_vcalendarCap)) {
        error = m_devinfPath + ": no <CTCap> for " + contentType;
        return false;
    }
    return true;
}

std::string NotConvertedHint(const Phone& phone, ItemKind kind) {
    if (phone.UsesProfile() && !phone.HasModel() && kind != ItemKind::Memo)
        return " (without a model: give --family or --model when the profile's decode mode follows the model)";
    return "";
}

// Null for a profile-driven phone and for memos, so callers must check. Calendar items and tasks
// share the vCalendar capability.
const CContentsCap* Phone::Capability(ItemKind kind) const {
    if (!m_manager) return nullptr;
    if (kind == ItemKind::Contact) return m_vcardCap;
    return kind == ItemKind::Memo ? nullptr : m_vcalendarCap;
}

std::optional<UINT> Phone::DeclaredSize(ItemKind kind, std::string_view name, std::string_view param1,
                                        std::string_view param2) {
    const CContentsCap* cap = Capability(kind);
    if (!cap) return std::nullopt;
    m_sizeKey.assign(1, char('0' + int(kind)));
    ((((m_sizeKey += name) += '\0') += param1) += '\0') += param2;
    const auto known = m_declaredSizes.find(m_sizeKey);
    if (known != m_declaredSizes.end()) return known->second;
    const CString n(name.data(), int(name.size())), p1(param1.data(), int(param1.size())),
        p2(param2.data(), int(param2.size()));
    // Whatever the default, a declaration gives the same answer; the
    // capability is asked again only when the first answer is the default.
    std::optional<UINT> size = cap->GetFieldSize(n, p1, p2, UINT_MAX);
    if (*size == UINT_MAX && cap->GetFieldSize(n, p1, p2, 0) != UINT_MAX) size.reset();
    m_declaredSizes.emplace(m_sizeKey, size);
    return size;
}

void Phone::Activate() {
    if (m_threadState.configuration != m_modelConfiguration) m_threadState.configuration = m_modelConfiguration;
    SetThreadModelState(&m_threadState);
    if (m_manager)
        m_manager->SetModelInfo(&m_config);
    else
        SetCurrentModel(m_hasModel ? &m_config : nullptr);
}

namespace {

// The pointer array takes no const pointers, hence the cast; the record still belongs to the
// caller. Only a result of 1 is success, and text is left alone otherwise.
template <class R, class Manager>
bool ExportRecord(Manager& manager, SYNC_ITEM_TYPE type, const R& record, std::string& text, std::string& error) {
    CPtrArray items;
    items.Add(const_cast<R*>(&record));
    CString out;
    if (manager.LoadDataFromOutlook(type, items, out) != 1) {
        error = "not converted";
        return false;
    }
    text = std::move(out.str());
    return true;
}

template <class R, class Manager>
bool ExportRecord(Manager& manager, SYNC_ITEM_TYPE type, const nlohmann::json& value, const std::string& path,
                  std::string& text, std::string& error) {
    R record;
    if (!RecordFromJson(value, path, record, error)) return false;
    return ExportRecord(manager, type, record, text, error);
}

template <class R, class Manager>
std::unique_ptr<R> ImportRecord(Manager& manager, SYNC_ITEM_TYPE type, std::string& text, CTakeRecord* take) {
    // The text is lent to the library as the CString it reads and given back
    // unchanged afterwards, so a large item is not held twice.
    struct Lent {
        std::string& text;
        CString held;
        ~Lent() { text = std::move(held.str()); }
    } lent{text, CString(std::move(text))};
    return ParseRecord<R>(manager, type, lent.held, take);
}

template <class R, class Manager>
bool ImportRecord(Manager& manager, SYNC_ITEM_TYPE type, const std::string& text, nlohmann::ordered_json& out,
                  CTakeRecord* take) {
    std::string copy = text;
    std::unique_ptr<R> record = ImportRecord<R>(manager, type, copy, take);
    if (!record) return false;
    out = RecordToJson(*record);
    return true;
}

// Any class not named here counts as a memo, so a new record class needs its own branch.
template <class R>
SYNC_ITEM_TYPE TypeOfRecord() {
    if constexpr (std::is_same_v<R, CContactItem>)
        return SYNC_ITEM_CONTACT;
    else if constexpr (std::is_same_v<R, CCalendarItem>)
        return SYNC_ITEM_CALENDAR;
    else if constexpr (std::is_same_v<R, CTaskItem>)
        return SYNC_ITEM_TASK;
    else
        return SYNC_ITEM_MEMO;
}

// VisitRecordKind turns the runtime kind into a record class, passed as the tag's type member.
// SyncItemType must name the same class for that kind, since the import casts by it.
template <class Manager>
bool ExportWith(Manager& manager, ItemKind kind, const nlohmann::json& record, const std::string& path,
                std::string& text, std::string& error) {
    return VisitRecordKind(kind, [&](auto r) {
        return ExportRecord<typename decltype(r)::type>(manager, SyncItemType(kind), record, path, text, error);
    });
}

template <class Manager>
bool ImportWith(Manager& manager, ItemKind kind, const std::string& text, nlohmann::ordered_json& record,
                CTakeRecord* take) {
    return VisitRecordKind(kind, [&](auto r) {
        return ImportRecord<typename decltype(r)::type>(manager, SyncItemType(kind), text, record, take);
    });
}

}  // namespace

bool Phone::Export(ItemKind kind, const nlohmann::json& record, const std::string& path, std::string& text,
                   std::string& error) {
    Activate();
    // A conversion that throws (out of memory on a huge item) fails that
    // item only; the others still go.
    try {
        if (m_manager12) return ExportWith(*m_manager12, kind, record, path, text, error);
        if (m_manager) return ExportWith(*m_manager, kind, record, path, text, error);
    } catch (const std::exception& e) {
        error = std::string("not converted (") + e.what() + ")";
        return false;
    }
    error = "not converted";
    return false;
}

bool Phone::Import(ItemKind kind, const std::string& text, nlohmann::ordered_json& record, CTakeRecord* take) {
    Activate();
    try {
        if (m_manager12) return ImportWith(*m_manager12, kind, text, record, take);
        if (m_manager) return ImportWith(*m_manager, kind, text, record, take);
    } catch (const std::exception&) {
        return false;
    }
    return false;
}

template <class R>
bool Phone::Export(const R& record, std::string& text, std::string& error) {
    Activate();
    try {
        if (m_manager12) return ExportRecord(*m_manager12, TypeOfRecord<R>(), record, text, error);
        if (m_manager) return ExportRecord(*m_manager, TypeOfRecord<R>(), record, text, error);
    } catch (const std::exception& e) {
        error = std::string("not converted (") + e.what() + ")";
        return false;
    }
    error = "not converted";
    return false;
}

template <class R>
std::unique_ptr<R> Phone::Import(std::string& text, CTakeRecord* take) {
    Activate();
    try {
        if (m_manager12) return ImportRecord<R>(*m_manager12, TypeOfRecord<R>(), text, take);
        if (m_manager) return ImportRecord<R>(*m_manager, TypeOfRecord<R>(), text, take);
    } catch (const std::exception&) {}
    return nullptr;
}

template bool Phone::Export(const CContactItem&, std::string&, std::string&);
template bool Phone::Export(const CCalendarItem&, std::string&, std::string&);
template bool Phone::Export(const CTaskItem&, std::string&, std::string&);
template bool Phone::Export(const CMemoItem&, std::string&, std::string&);
template std::unique_ptr<CContactItem> Phone::Import(std::string&, CTakeRecord*);
template std::unique_ptr<CCalendarItem> Phone::Import(std::string&, CTakeRecord*);
template std::unique_ptr<CTaskItem> Phone::Import(std::string&, CTakeRecord*);
template std::unique_ptr<CMemoItem> Phone::Import(std::string&, CTakeRecord*);

}  // namespace pimconv
