#include "pimconv/Converter.h"

#include <cstdlib>
#include <ctime>

#include "manager/PhoneScope.h"
#include "pimconv/JsonPath.h"
#include "platform/Time.h"

namespace pimconv {

namespace {

size_t Slot(ItemKind kind) { return size_t(kind); }

// The year whose rules a zone takes at an instant: the platform's system
// zone takes those of the year of "now", UTC.
int YearOf(__time64_t utc) {
    std::int64_t y;
    unsigned m, d;
    platform::CivilFromDays(utc / 86400 - (utc % 86400 < 0), y, m, d);
    return int(y);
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

bool ZoneClock::ZoneFor(__time64_t utc) {
    const int year = YearOf(utc);
    if (m_zone && m_zoneYear == year) return true;
    TIME_ZONE_INFORMATION tzi;
    if (!platform::ZoneOfName(m_tz.c_str(), year, tzi)) return false;
    m_zone = tzi;
    m_zoneYear = year;
    return true;
}

bool ZoneClock::Setup(const std::string& tz, const std::string& now, PhoneSetupError& error) {
    *this = ZoneClock();
    m_tz = tz;
    // A named zone is resolved into the thread's zone form here, so that
    // phones of other zones convert on other threads meanwhile.
    if (!tz.empty() && !ZoneFor(_time64(nullptr))) {
        error.option = "tz";
        error.message = "unknown time zone \"" + tz + "\"";
        return false;
    }
    if (!now.empty()) {
        // The clock is read in the zone as the tool reads --now: by the
        // rules of the year it is; the conversions take those of the year
        // of "now".
        platform::ThreadClock clock{m_zone, std::nullopt};
        const platform::ThreadClock* previous = platform::SetThreadClock(&clock);
        __time64_t fixed = 0;
        const bool parsed = ParseFixedNow(now, fixed);
        platform::SetThreadClock(previous);
        if (!parsed) {
            error.option = "now";
            error.message = "expected a local time as YYYY-MM-DDTHH:MM:SS";
            return false;
        }
        m_now = fixed;
        if (!tz.empty()) ZoneFor(fixed);
    }
    return true;
}

std::optional<TIME_ZONE_INFORMATION> ZoneClock::Zone() {
    // A named zone with the system clock takes the rules of the year it
    // is now; a year not resolved before is resolved once.
    if (!m_tz.empty() && !m_now) ZoneFor(_time64(nullptr));
    return m_zone;
}

bool Converter::Setup(const ConverterOptions& options, std::vector<std::string>& warnings, PhoneSetupError& error) {
    std::lock_guard<std::mutex> lock(m_mutex);
    error = PhoneSetupError();
    m_options = options;
    // One phone serves every kind: it has the capabilities whatever the
    // kind, and Ready tells a kind the phone declares nothing for.
    m_options.phone.needsCapabilities = true;
    m_options.phone.contentType.clear();
    if (!m_clock.Setup(options.tz, options.now, error)) return false;
    // Setting up makes the phone's model current on this thread: the scope
    // puts back what the thread had.
    CPhoneScope scope(PhoneSettings{nullptr, nullptr, m_clock.Zone(), m_clock.Now(), {}});
    return m_phone.Setup(m_options.phone, warnings, error);
}

bool Converter::Ready(ItemKind kind, PhoneSetupError& error) const {
    error = PhoneSetupError();
    return m_phone.Declares(ContentTypeOf(kind), error.message);
}

Converter::~Converter() {
    std::lock_guard<std::mutex> lock(m_mutex);
    for (auto& full : m_full) full.reset();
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

ConverterScope::ConverterScope(Converter& converter) : m_lock(converter.m_mutex) {
    m_scope.emplace(PhoneSettings{nullptr, nullptr, converter.m_clock.Zone(), converter.m_clock.Now(), {}});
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
