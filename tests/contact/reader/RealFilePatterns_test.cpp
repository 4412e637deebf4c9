// The patterns of real vCard and vCalendar files the text layer reads
// whole: one row per pattern and its neighbours, through the manager's
// model-driven entry, asserting every record member read, per family where
// the family changes the result.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "contact/reader/ReaderHarness.h"
#include "manager/SMLParseManager.h"

using namespace reader_test;

namespace {

constexpr PHONE_MODEL_ F0 = PHONE_FAMILY_0, F1 = PHONE_FAMILY_1, F2 = PHONE_FAMILY_2, F3 = PHONE_FAMILY_3,
                       F4 = PHONE_FAMILY_4, F5 = PHONE_FAMILY_5, HSP = PHONE_MODEL_HSP;

std::unique_ptr<CContactItem> ImportCard(PHONE_MODEL_ family, const std::string& text) {
    ModelScope scope(family, kPlain);
    CSMLParseManager manager;
    void* record = nullptr;
    const int result = manager.ParseDataToOutlook(SYNC_ITEM_CONTACT, CString(text.data(), int(text.size())), &record);
    std::unique_ptr<CContactItem> item(static_cast<CContactItem*>(record));
    EXPECT_EQ(1, result);
    return item;
}

struct PatternRow {
    const char* name;
    std::vector<PHONE_MODEL_> families;
    std::string text;  // the whole text, line ends as given
    Fields fields;     // the non-empty text members of the record
};

const std::string kBegin = "BEGIN:VCARD\nVERSION:2.1\n";
const std::string kEnd = "END:VCARD\n";
const std::vector<PHONE_MODEL_> kAll = {F0, F1, F2, F3, F4, F5, HSP};
const std::vector<PHONE_MODEL_> kBackslashEscapes = {F2, F3, F4, F5, HSP};

const PatternRow kRows[] = {
    // 1. "=" LF is a soft break like "=" CR LF.
    {"qp_soft_break_lf",
     kAll,
     kBegin + "N;ENCODING=QUOTED-PRINTABLE:D=\noe;J=C3=B6\nTEL;CELL:1\n" + kEnd,
     {{"LastName", "Doe"}, {"FirstName", "J\xC3\xB6"}, {"MobilePhone", "1"}}},
    {"qp_soft_break_lf_at_text_end",
     kAll,
     kBegin + "N:Doe\nNOTE;QUOTED-PRINTABLE:ab=\n",
     {{"LastName", "Doe"}, {"Note", "ab"}}},
    {"qp_soft_break_crlf",
     kAll,
     WithCrLf(kBegin + "N;ENCODING=QUOTED-PRINTABLE:D=\noe\n" + kEnd),
     {{"LastName", "Doe"}}},
    // 2. A line-final "=" outside quoted-printable ends its line.
    {"base64_b_before_n",
     kAll,
     kBegin + "PHOTO;ENCODING=b;TYPE=image/png:QUJD=\nN:Doe;Jo\nTEL;CELL:1\n" + kEnd,
     {{"LastName", "Doe"}, {"FirstName", "Jo"}, {"MobilePhone", "1"}}},
    {"base64_bare_lower_b", kAll, WithCrLf(kBegin + "PHOTO;b:QUJD=\nN:Doe\n" + kEnd), {{"LastName", "Doe"}}},
    {"folded_base64_key", kAll, kBegin + "KEY;ENCODING=BASE64:QUJD\n RA==\nN:Doe\n" + kEnd, {{"LastName", "Doe"}}},
    {"plain_url_ending_in_equals",
     {F2, F3, F5},
     WithCrLf(kBegin + "URL:http://x.example/?a=\nN:Doe\n" + kEnd),
     {{"LastName", "Doe"}, {"BusinessUrl", "http://x.example/?a="}}},
    // 3. An empty parameter is skipped.
    {"empty_parameters",
     {F2, F3, F5},
     WithCrLf(kBegin +
              "ADR;HOME;PREF;:;;Main St;Town;;12345;Land\nTEL;;CELL:1\n"
              "N;CHARSET=:Doe;Jo\n" +
              kEnd),
     {{"LastName", "Doe"},
      {"FirstName", "Jo"},
      {"MobilePhone", "1"},
      {"HomeStreet", "Main St"},
      {"HomeCity", "Town"},
      {"HomePostalCode", "12345"},
      {"HomeCountry", "Land"}}},
    {"empty_parameter_only", kAll, WithCrLf(kBegin + "N;:Doe;Jo\n" + kEnd), {{"LastName", "Doe"}, {"FirstName", "Jo"}}},
    // 4. A Base64 value with a byte outside the alphabet drops that property.
    {"base64_bad_byte",
     kAll,
     WithCrLf(kBegin + "PHOTO;ENCODING=BASE64:QU*D\nN:Doe\nTEL;CELL:1\n" + kEnd),
     {{"LastName", "Doe"}, {"MobilePhone", "1"}}},
    // 5. A UTF-8 byte-order mark starts the text.
    {"byte_order_mark", kAll, "\xEF\xBB\xBF" + WithCrLf(kBegin + "N:Doe\n" + kEnd), {{"LastName", "Doe"}}},
    {"byte_order_mark_lf_text",
     kAll,
     "\xEF\xBB\xBF" + kBegin + "N:Doe;Jo\n" + kEnd,
     {{"LastName", "Doe"}, {"FirstName", "Jo"}}},
    // 6. Names and keywords in any case; values keep theirs.
    {"lower_case_card",
     {F2, F3, F5},
     "begin:vcard\nversion:2.1\nn:doe;jo\ntel;work:1\ntel;cell:2\nemail;internet:a@X.example\nend:vcard\n",
     {{"LastName", "doe"},
      {"FirstName", "jo"},
      {"BusinessPhone", "1"},
      {"MobilePhone", "2"},
      {"Email1", "a@X.example"}}},
    {"lower_case_keywords",
     kAll,
     WithCrLf(kBegin + "N;charset=iso-8859-1;encoding=quoted-printable:M=FCller\n" + kEnd),
     {{"LastName", "M\xC3\xBCller"}}},
    {"lower_case_hsp",
     {HSP},
     "Begin:VCard\nN:Doe\nTel;Home;Voice:1\nEmail;home;internet:a@x.example\nEnd:VCard\n",
     {{"LastName", "Doe"}, {"HomePhone", "1"}, {"Email1", "a@x.example"}}},
    // 7. TYPE= with a comma list.
    {"type_list",
     kAll,
     WithCrLf(kBegin + "TEL;TYPE=WORK,VOICE:1\nTEL;TYPE=home,cell:2\n" + kEnd),
     {{"BusinessPhone", "1"}, {"MobilePhone", "2"}}},
    // 8. Undeclared 8-bit bytes read as Windows-1252; an unknown charset as none.
    {"undeclared_windows_1252",
     kAll,
     WithCrLf(kBegin + "N:M\xFCller;Jo\x80\n" + kEnd),
     {{"LastName", "M\xC3\xBCller"}, {"FirstName", "Jo\xE2\x82\xAC"}}},
    {"undeclared_utf8_kept", kAll, WithCrLf(kBegin + "N:M\xC3\xBCller\n" + kEnd), {{"LastName", "M\xC3\xBCller"}}},
    {"unknown_charset",
     kAll,
     WithCrLf(kBegin + "N;CHARSET=X-NOBODY:M\xFCller\n" + kEnd),
     {{"LastName", "M\xC3\xBCller"}}},
    // 9. A line without ":" ends at its line end.
    {"line_without_colon",
     kAll,
     WithCrLf(kBegin + "N:Doe\nX;Y\nTEL;CELL:1\n;\nTEL;FAX:2\n" + kEnd),
     {{"LastName", "Doe"}, {"MobilePhone", "1"}, {"BusinessFax", "2"}}},
    {"encoding_line_without_colon",
     kAll,
     kBegin + "N:Doe\nNOTE;ENCODING=BASE64\nTEL;CELL:1\n" + kEnd,
     {{"LastName", "Doe"}, {"MobilePhone", "1"}}},
    // 10. "\n" in a text value is a line break where a backslash escapes.
    {"escaped_line_break",
     kBackslashEscapes,
     WithCrLf(kBegin + "N:Doe\nNOTE:with\\nmultiple\\Nlines\n" + kEnd),
     {{"LastName", "Doe"}, {"Note", "with\r\nmultiple\r\nlines"}}},
    {"escaped_line_break_kept_as_text",
     {F0, F1},
     WithCrLf(kBegin + "N:Doe\nNOTE:with\\nmultiple\\Nlines\n" + kEnd),
     {{"LastName", "Doe"}, {"Note", "with\\nmultiple\\Nlines"}}},
};

class RealFilePattern : public ::testing::TestWithParam<PatternRow> {};

TEST_P(RealFilePattern, ReadsTheseMembers) {
    const PatternRow& row = GetParam();
    for (PHONE_MODEL_ family : row.families) {
        SCOPED_TRACE(family);
        auto item = ImportCard(family, row.text);
        ASSERT_TRUE(item);
        EXPECT_EQ(row.fields, NonEmptyFields(*item));
    }
}

INSTANTIATE_TEST_SUITE_P(Patterns, RealFilePattern, ::testing::ValuesIn(kRows),
                         [](const ::testing::TestParamInfo<PatternRow>& info) { return std::string(info.param.name); });

// Each charset phones use, named once, with a value in it.
TEST(RealFilePattern, EveryCharsetDecodes) {
    const struct {
        const char* charset;
        const char* bytes;
        const char* utf8;
    } rows[] = {
        {"ISO-8859-1", "\xE9", "\xC3\xA9"},
        {"iso-8859-2", "\xB1", "\xC4\x85"},
        {"ISO-8859-3", "\xFD", "\xC5\xAD"},
        {"ISO-8859-4", "\xE6", "\xC3\xA6"},
        {"ISO-8859-5", "\xD0", "\xD0\xB0"},
        {"ISO-8859-6", "\xC7", "\xD8\xA7"},
        {"ISO-8859-7", "\xE1", "\xCE\xB1"},
        {"ISO-8859-8", "\xE0", "\xD7\x90"},
        {"ISO-8859-9", "\xFD", "\xC4\xB1"},
        {"ISO-8859-10", "\xB1", "\xC4\x85"},
        {"ISO-8859-11", "\xA1", "\xE0\xB8\x81"},
        {"ISO-8859-13", "\xE6", "\xC4\x99"},
        {"ISO-8859-14", "\xA1", "\xE1\xB8\x82"},
        {"ISO-8859-15", "\xA4", "\xE2\x82\xAC"},
        {"Windows-1250", "\x9A", "\xC5\xA1"},
        {"windows-1251", "\xE0", "\xD0\xB0"},
        {"Windows-1252", "\x80", "\xE2\x82\xAC"},
        {"Windows-1253", "\xE1", "\xCE\xB1"},
        {"Windows-1254", "\xFD", "\xC4\xB1"},
        {"Windows-1255", "\xE0", "\xD7\x90"},
        {"Windows-1256", "\xC7", "\xD8\xA7"},
        {"Windows-1257", "\xE6", "\xC4\x99"},
        {"Windows-1258", "\xE9", "\xC3\xA9"},
        {"KOI8-R", "\xC1", "\xD0\xB0"},
        {"Shift_JIS", "\x82\xA0", "\xE3\x81\x82"},
        {"EUC-JP", "\xA4\xA2", "\xE3\x81\x82"},
        {"GB2312", "\xC4\xE3", "\xE4\xBD\xA0"},
        {"gbk", "\xC4\xE3", "\xE4\xBD\xA0"},
        {"Big5",
         "\xA7"
         "A",
         "\xE4\xBD\xA0"},
        {"UTF-8", "\xC3\xA9", "\xC3\xA9"},
        {"US-ASCII", "Doe", "Doe"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.charset);
        for (PHONE_MODEL_ family : {F2, F4}) {
            const std::string text =
                WithCrLf(kBegin + "N;CHARSET=" + row.charset + ":" + row.bytes + "\nTEL;CELL:1\n" + kEnd);
            auto item = ImportCard(family, text);
            ASSERT_TRUE(item);
            EXPECT_EQ((Fields{{"LastName", row.utf8}, {"MobilePhone", "1"}}), NonEmptyFields(*item));
        }
    }
}

// A calendar text read by the manager on a plain model of the family; null
// when it is not converted.
template <class R>
std::unique_ptr<R> ImportCalendar(PHONE_MODEL_ family, SYNC_ITEM_TYPE type, const std::string& text) {
    ModelScope scope(family, kPlain);
    CSMLParseManager manager;
    void* record = nullptr;
    if (manager.ParseDataToOutlook(type, CString(text), &record) != 1) return nullptr;
    return std::unique_ptr<R>(static_cast<R*>(record));
}

// A calendar in lower case, as desktop programs write it.
TEST(RealFilePattern, LowerCaseCalendar) {
    const std::string text = WithCrLf(
        "begin:vcalendar\nversion:1.0\nbegin:vevent\nsummary:Lunch\n"
        "dtstart:20080701T120000\ndtend:20080701T130000\nend:vevent\nend:vcalendar\n");
    for (PHONE_MODEL_ family : {F2, F3, F5}) {
        SCOPED_TRACE(family);
        auto event = ImportCalendar<CCalendarItem>(family, SYNC_ITEM_CALENDAR, text);
        ASSERT_TRUE(event);
        EXPECT_EQ(CString("Lunch"), event->m_strSubject);
        EXPECT_EQ(DateTimeValue::valid, event->m_dtStart.GetStatus());
    }
}

// A task's keyword values in lower case: completed, and private. The
// record keeps the status text as it came.
TEST(RealFilePattern, LowerCaseTaskKeywords) {
    const std::string text = WithCrLf(
        "begin:vcalendar\nversion:1.0\nbegin:vtodo\nsummary:Pay\nstatus:completed\nclass:private\n"
        "end:vtodo\nend:vcalendar\n");
    for (PHONE_MODEL_ family : {F2, F3, F5}) {
        SCOPED_TRACE(family);
        auto task = ImportCalendar<CTaskItem>(family, SYNC_ITEM_TASK, text);
        ASSERT_TRUE(task);
        EXPECT_EQ(CString("Pay"), task->m_strSubject);
        EXPECT_EQ(CString("completed"), task->m_strStatus);
        EXPECT_EQ(1, task->m_bComplete);
        EXPECT_EQ(1, task->m_nSensitivity);
    }
}

}  // namespace
