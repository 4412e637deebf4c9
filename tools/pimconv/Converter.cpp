#include "pimconv/Converter.h"

#include <cstdlib>
#include <ctime>

#include "pimconv/JsonPath.h"
#include "platform/Time.h"

namespace pimconv {

namespace {

size_t Slot(ItemKind kind) { return size_t(kind); }

// One scope at a time, the zone the process started with, and the zone and
// clock the last scope set: setting them again costs the zone's rules
// derived anew, so a scope sets only what differs.
struct AppliedClock {
    std::mutex mutex;
    bool systemTzSaved = false;
    std::optional<std::string> systemTz;  // TZ as the process started, to return to
    bool known = false;
    std::string tz;
    std::optional<__time64_t> now;
};

AppliedClock& Applied() {
    static AppliedClock applied;
    return applied;
}

void SaveSystemZone(AppliedClock& a) {
    if (a.systemTzSaved) return;
    if (const char* env = std::getenv("TZ")) a.systemTz = env;
    a.systemTzSaved = true;
}

void ApplyZone(AppliedClock& a, const std::string& tz) {
    SaveSystemZone(a);
    if (!tz.empty() && platform::SetSystemZoneName(tz.c_str())) return;
    if (a.systemTz)
        setenv("TZ", a.systemTz->c_str(), 1);
    else
        unsetenv("TZ");
    tzset();
    platform::UseSystemZone();
}

}  // namespace

bool ParseFixedNow(const std::string& text, __time64_t& utcSeconds) {
    DateTimeValue value;
    std::string reason;
    SYSTEMTIME st{};
    if (!DateFromJson(text, value, reason) || value.m_status != DateTimeValue::valid ||
        !VariantTimeToSystemTime(value.m_dt, &st))
        return false;
    std::tm tm{};
    tm.tm_year = st.wYear - 1900;
    tm.tm_mon = st.wMonth - 1;
    tm.tm_mday = st.wDay;
    tm.tm_hour = st.wHour;
    tm.tm_min = st.wMinute;
    tm.tm_sec = st.wSecond;
    tm.tm_isdst = -1;
    utcSeconds = _mktime64(&tm);
    return true;
}

bool Converter::Setup(const ConverterOptions& options, std::vector<std::string>& warnings, PhoneSetupError& error) {
    error = PhoneSetupError();
    m_options = options;
    // One phone serves every kind: it has the capabilities whatever the
    // kind, and Ready tells a kind the phone declares nothing for.
    m_options.phone.needsCapabilities = true;
    m_options.phone.contentType.clear();
    std::lock_guard<std::mutex> lock(Applied().mutex);
    SaveSystemZone(Applied());
    Applied().known = false;
    // The clock is read in the converter's zone.
    if (!options.tz.empty() && !platform::SetSystemZoneName(options.tz.c_str())) {
        error.option = "tz";
        error.message = "unknown time zone \"" + options.tz + "\"";
        return false;
    }
    ApplyZone(Applied(), options.tz);
    if (!options.now.empty()) {
        __time64_t now = 0;
        if (!ParseFixedNow(options.now, now)) {
            error.option = "now";
            error.message = "expected a local time as YYYY-MM-DDTHH:MM:SS";
            return false;
        }
        m_now = now;
    }
    const bool ok = m_phone.Setup(m_options.phone, warnings, error);
    // Setup made its model current; the next scope sets what it needs.
    SetCurrentModel(nullptr);
    return ok;
}

bool Converter::Ready(ItemKind kind, PhoneSetupError& error) const {
    error = PhoneSetupError();
    return m_phone.Declares(ContentTypeOf(kind), error.message);
}

Converter::~Converter() {
    std::lock_guard<std::mutex> lock(Applied().mutex);
    for (auto& full : m_full) full.reset();
    if (GetCurrentModel() == &m_phone.Config()) SetCurrentModel(nullptr);
}

Phone* Converter::FullCapability(ItemKind kind) {
    const size_t slot = Slot(kind);
    if (!m_fullTried[slot]) {
        m_fullTried[slot] = true;
        auto full = std::make_unique<Phone>();
        if (SetupFullCapabilityPhone(m_options.phone, kind, *full)) m_full[slot] = std::move(full);
    }
    return m_full[slot].get();
}

namespace {

// A record filled by fill(record, error) (false: the record is not valid),
// written for the phone and appended to out.
template <class Fill>
bool WriteFilled(Phone& phone, ItemKind kind, Fill fill, std::string& out, std::string& error, bool& recordInvalid) {
    recordInvalid = false;
    std::string text;
    const bool written = VisitRecordKind(kind, [&](auto r) {
        typename decltype(r)::type item;
        if (!fill(item, error)) {
            recordInvalid = true;
            return false;
        }
        return phone.Export(item, text, error);
    });
    if (!written) {
        if (!recordInvalid) error += NotConvertedHint(phone, kind);
        return false;
    }
    out += text;
    // A memo is written as its bare text; a line end keeps several apart.
    if (kind == ItemKind::Memo) out += '\n';
    return true;
}

}  // namespace

bool Converter::Write(ItemKind kind, const nlohmann::json& record, const std::string& path, std::string& out,
                      std::string& error, bool& recordInvalid) {
    return WriteFilled(
        m_phone, kind, [&](auto& item, std::string& why) { return RecordFromJson(record, path, item, why); }, out,
        error, recordInvalid);
}

bool Converter::WriteJsonText(ItemKind kind, std::string_view recordJson, const std::string& path, std::string& out,
                              std::string& error, bool& recordInvalid) {
    return WriteFilled(
        m_phone, kind,
        [&](auto& item, std::string& why) {
            if (FillRecordFromText(recordJson, item)) return true;
            // Partly filled: the tree sets every member the text gives.
            nlohmann::json tree;
            return ParseJsonText(std::string(recordJson), "record", tree, why) && RecordFromJson(tree, path, item, why);
        },
        out, error, recordInvalid);
}

bool Converter::Check(ItemKind kind, const nlohmann::json& record, const std::string& path, size_t index,
                      ItemLoss& item, std::string& error) {
    nlohmann::ordered_json complete;
    if (!CompleteRecordJson(kind, record, path, complete, error)) return false;
    item = CheckRecord(m_phone, kind, record, path, FullCapability(kind));
    item.index = index;
    return true;
}

ConverterScope::ConverterScope(Converter& converter) : m_lock(Applied().mutex) {
    AppliedClock& a = Applied();
    const std::string& tz = converter.m_options.tz;
    // TZ tells whether something else changed the zone since.
    const char* env = std::getenv("TZ");
    const std::optional<std::string> wanted = tz.empty() ? a.systemTz : std::optional<std::string>(tz);
    const bool zoneSet = a.known && a.tz == tz && (env ? wanted && *wanted == env : !wanted);
    if (!zoneSet || a.now != converter.m_now) {
        ApplyZone(a, tz);
        if (converter.m_now)
            platform::SetFixedNow(*converter.m_now);
        else
            platform::UseSystemClock();
    }
    a.known = true;
    a.tz = tz;
    a.now = converter.m_now;
    converter.m_phone.Activate();
}

ConverterReader::ConverterReader(Converter& converter, ItemKind kind, InputFile& input, bool report)
    : m_converter(converter), m_kind(kind), m_report(report) {
    m_items.Open(input, kind, converter.Options().maxItemBytes, false);
}

bool ConverterReader::Next(Item& out) {
    if (!m_items.Next(m_item)) return false;
    out = Item();
    out.index = m_next++;
    out.line = m_item.line;
    out.firstLine = m_item.firstLine;
    out.size = m_item.size;
    Phone& phone = m_converter.PhoneOf();
    out.tooLarge = m_item.tooLarge;
    if (m_item.tooLarge) {
        out.reason = TooLarge(m_item, m_converter.Options().maxItemBytes);
    } else {
        VisitRecordKind(m_kind, [&](auto r) {
            using R = typename decltype(r)::type;
            std::unique_ptr<R> record = phone.Import<R>(m_item.text, m_report ? &m_take : nullptr);
            if (!record) return;
            out.converted = true;
            out.record = std::move(record);
        });
        if (!out.converted) out.reason = "not converted" + NotConvertedHint(phone, m_kind);
    }
    // The rows as import gathers them.
    if (m_report) {
        AddOutsideLines(m_items, out.losses);
        if (out.converted && m_kind != ItemKind::Memo) {
            std::vector<ReadLoss> losses = ItemReadLosses(m_take, m_item, out.index);
            out.losses.insert(out.losses.end(), std::make_move_iterator(losses.begin()),
                              std::make_move_iterator(losses.end()));
        } else if (!out.converted) {
            out.losses.push_back(ItemNotRead(m_item, out.index));
        }
    }
    if (!out.converted) out.error = ItemPlace(m_items.Name(), out.index, m_item) + ": " + out.reason;
    return true;
}

bool ConverterReader::Finish(std::vector<std::string>& notes, std::string& error, std::vector<ReadLoss>* losses) {
    if (m_report && losses) AddOutsideLines(m_items, *losses);
    std::string skipped, notRead;
    const bool read = m_items.Finish(skipped, notRead, error);
    if (!skipped.empty()) notes.push_back(skipped);
    if (!notRead.empty()) notes.push_back(notRead);
    if (read && m_next == 0) notes.push_back(NoItemLine(m_items.Name(), m_kind));
    return read;
}

nlohmann::ordered_json RecordJsonOf(const RecordPointer& record) {
    return std::visit([](const auto& r) { return r ? RecordToJson(*r) : nlohmann::ordered_json(); }, record);
}

}  // namespace pimconv
