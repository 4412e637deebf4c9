/*
 * Checks how the loss between a record as sent and as the phone gets it is found, explained and
 * reported. The comparison takes two completed records and gives each differing member a fate;
 * CheckRecord sits above it, writing a record for a phone, reading the text back and comparing the
 * two. A second phone with full capabilities, when passed in, supplies reasons that the first
 * phone alone can't give. The resulting items then go out as a table or as JSON, in one call or
 * through a writer that takes them one by one. The report tests use items filled in by hand, so
 * they need no phone.
 */
#include "pimconv/LossReport.h"

#include <gtest/gtest.h>

#include <sstream>

#include "ToolTestSupport.h"

namespace {

using nlohmann::json;
using nlohmann::ordered_json;
using pimconv::FieldFate;
using pimconv::ItemKind;

ordered_json Complete(ItemKind kind, const char* text) {
    // The completed record also has the members the text leaves out, at their starting values: {}
    // gives "" for company, 0 for reminderSet and null for due. That is why a lost member shows a
    // value on the right side of "->". EXPECT is used because this function returns a value, which
    // ASSERT doesn't allow.
    ordered_json out;
    std::string error;
    EXPECT_TRUE(pimconv::CompleteRecordJson(kind, json::parse(text), "", out, error)) << error;
    return out;
}

// One line per loss: "field: fate sent -> received", then why a field is
// not received or which declared size cuts it.
std::vector<std::string> Describe(const std::vector<pimconv::FieldLoss>& losses) {
    std::vector<std::string> lines;
    for (const auto& f : losses) {
        // dump() writes the values as JSON, so a text keeps its quotes and "" can be told from
        // null and 0.
        std::string line =
            f.field + ": " + pimconv::FieldFateName(f.fate) + " " + f.sent.dump() + " -> " + f.received.dump();
        // Each bracket is left out when there is nothing to tell, so a loss without a reason or
        // property ends after the received value.
        if (f.reason != pimconv::MissingReason::Unknown)
            line += std::string(" [") + pimconv::MissingReasonName(f.reason) + "]";
        if (!f.property.empty()) line += " [" + f.property + "]";
        // The size is tied to the fate and not to being above zero, because a declared size of 0
        // is a real case and has to appear as [0].
        if (f.fate == FieldFate::CutByPhone) line += " [" + std::to_string(f.declaredSize) + "]";
        lines.push_back(line);
    }
    return lines;
}

TEST(CompareRecords, ClassifiesEveryDifferenceOfACarriedMember) {
    // Both sides are partial records. The rows show how the fate is chosen: a value back at its
    // starting value is not received, a shorter beginning of the sent text is cut, and everything
    // else that differs is changed. So "+49401" is a change of "+49 40 1", since the blank after
    // 49 is gone and it is no beginning of it.
    struct Row {
        const char* name;
        ItemKind kind;
        const char* sent;
        const char* received;
        std::vector<std::string> losses;
    } rows[] = {
        {"same value comes back", ItemKind::Contact, R"({"firstName": "Anna"})", R"({"firstName": "Anna"})", {}},
        {"text not read back",
         ItemKind::Contact,
         R"({"company": "Nordlicht"})",
         R"({})",
         {R"(company: not received "Nordlicht" -> "")"}},
        {"beginning of the text",
         ItemKind::Contact,
         R"({"note": "Prefers e-mail"})",
         R"({"note": "Prefers"})",
         {R"(note: cut "Prefers e-mail" -> "Prefers")"}},
        {"filtered number",
         ItemKind::Contact,
         R"({"homePhone": "+49 40 1"})",
         R"({"homePhone": "+49401"})",
         {R"(homePhone: changed "+49 40 1" -> "+49401")"}},
        {"longer text is a change, not a cut",
         ItemKind::Contact,
         R"({"note": "ab"})",
         R"({"note": "abc"})",
         {R"(note: changed "ab" -> "abc")"}},
        {"flag back at its constructor value",
         ItemKind::Event,
         R"({"reminderSet": 1})",
         R"({})",
         {"reminderSet: not received 1 -> 0"}},
        {"count read as another number",
         ItemKind::Event,
         R"({"interval": 2})",
         R"({"interval": 1})",
         {"interval: changed 2 -> 1"}},
        {"date lost",
         ItemKind::Task,
         R"({"due": "2024-06-20T17:00:00"})",
         R"({})",
         {R"(due: not received "2024-06-20T17:00:00" -> null)"}},
        {"date moved",
         ItemKind::Task,
         R"({"due": "2024-06-20T17:00:00"})",
         R"({"due": "2024-06-20T15:00:00"})",
         {R"(due: changed "2024-06-20T17:00:00" -> "2024-06-20T15:00:00")"}},
        // Store members never travel; members the record did not carry
        // cannot be lost, whatever the reader fills in for them.
        {"store members and reader defaults",
         ItemKind::Task,
         R"({"itemKey": "k", "store4": 3})",
         R"({"status": "NEEDS ACTION", "reminder": "1899-12-30T00:00:00"})",
         {}},
        {"memo cut", ItemKind::Memo, R"({"text": "abcdef"})", R"({"text": "abc"})", {R"(text: cut "abcdef" -> "abc")"}},
    };
    for (const Row& row : rows) {
        // Both sides pass through Complete, so a member missing from the received text is compared
        // by its starting value.
        const auto losses =
            pimconv::CompareRecords(row.kind, Complete(row.kind, row.sent), Complete(row.kind, row.received));
        // The lists are compared as a whole, so an extra loss fails a row just as a missing one
        // does.
        EXPECT_EQ(row.losses, Describe(losses)) << row.name;
    }
}

TEST(CompareRecords, LengthsCountCharactersNotBytes) {
    const auto losses =
        pimconv::CompareRecords(ItemKind::Contact, Complete(ItemKind::Contact, R"({"homeStreet": "Hafenstraße 5"})"),
                                Complete(ItemKind::Contact, R"({"homeStreet": "Hafenstraße"})"));
    // Stops before losses[0] is read from a list that may be empty.
    ASSERT_EQ(1u, losses.size());
    EXPECT_EQ(FieldFate::Cut, losses[0].fate);
    // The ß takes two bytes in UTF-8, so counting bytes would give 14 and 12 here in place of 13
    // and 11.
    EXPECT_EQ(13u, losses[0].sentLength);
    EXPECT_EQ(11u, losses[0].receivedLength);
}

// A value the writer put into the text that the reader does not give back
// is an asymmetry of the pair, not a field the phone never gets.
TEST(CompareRecords, ValueInTheTextButNotReadBack) {
    const char* text =
        "BEGIN:VCARD\r\nEMAIL:a@x.se\r\nEMAIL;ENCODING=QUOTED-PRINTABLE:b=40x.=\r\nse\r\n"
        "NOTE:two\\nlines\r\nEND:VCARD\r\n";
    const auto losses = pimconv::CompareRecords(
        ItemKind::Contact,
        Complete(ItemKind::Contact,
                 R"({"email1": "a@x.se", "email2": "b@x.se", "email3": "c@x.se", "note": "two\nlines"})"),
        Complete(ItemKind::Contact, R"({"email1": "a@x.se"})"), text);
    // The text passed as the last argument makes the difference: email2 and note are found in it
    // and so count as not read back, while email3 is nowhere in it and stays not received.
    EXPECT_EQ((std::vector<std::string>{
                  R"(email2: not read back "b@x.se" -> "")",
                  R"(email3: not received "c@x.se" -> "")",
                  R"(note: not read back "two\nlines" -> "")",
              }),
              Describe(losses));
}

TEST(TextValueComponents, UnfoldsDecodesAndSplits) {
    // Each value gives its parts between semicolons and then the whole value, so a value without a
    // semicolon appears twice. An escaped separator doesn't split: a\;b gives the part a;b without
    // the backslash, then the whole as it stands in the text. Folding drops the line break and one
    // space, so the second space in the row "folded line" remains between the words.
    struct Row {
        const char* name;
        const char* text;
        std::vector<std::string> components;
    } rows[] = {
        {"components and the whole value", "N:Berg;Anna\r\n", {"Berg", "Anna", "Berg;Anna"}},
        {"folded line", "NOTE:long\r\n  text\r\n", {"long text", "long text"}},
        {"quoted-printable with a soft break",
         "NOTE;ENCODING=QUOTED-PRINTABLE:Caf=C3=\r\n=A9\r\n",
         {"Caf\xC3\xA9", "Caf\xC3\xA9"}},
        {"escaped separator", "NOTE:a\\;b\n", {"a;b", "a\\;b"}},
        {"line without a colon is no value", "garbage\r\n", {}},
        {"a plain line ending in = does not continue",
         "URL:http://x/?a=\r\nN:B\r\n",
         {"http://x/?a=", "http://x/?a=", "B", "B"}},
        // Read as the library's tokenizer reads it: only a space folds, so a
        // line starting with a tab is a line of its own (without ":" it holds
        // no value), and the blanks before a value are not part of it.
        {"a tab does not fold", "NOTE:long\r\n\ttext\r\n", {"long", "long"}},
        {"blanks before the value", "NOTE:  lead\r\n", {"lead", "lead"}},
        {"a bare QUOTED-PRINTABLE in any case", "note;quoted-printable:x=41\r\n", {"xA", "xA"}},
    };
    for (const Row& row : rows) EXPECT_EQ(row.components, pimconv::TextValueComponents(row.text)) << row.name;
}

// Adds nothing of its own; it gives these tests their own suite name on top of the shared phone
// fixture.
class CheckRecordTest : public tooltest::PhoneTest {};

// A phone with small fields (tests/fixtures/devinf/small-sizes.xml): TITLE
// 15, NOTE 30, ORG declared with size 0, no EMAIL. The full capability tells
// which line would carry a member and whether the layout writes it at all.
TEST_F(CheckRecordTest, SaysWhyAFieldIsNotReceivedAndWhatThePhoneCuts) {
    // The job title has 33 characters and the note 45, both past their declared sizes of 15 and
    // 30. The last name fits and so must not show up among the losses of either family.
    const json record = json::parse(
        R"({"lastName": "Berg", "jobTitle": "Head of Procurement and Logistics", "company": "Nordlicht",)"
        R"( "note": "A note that is longer than thirty characters.", "email1": "anna@example.com", "pager": "555"})");
    // The same record and device file run for two families, since the family's writer decides
    // whether a size is applied while writing or left to the phone.
    struct Row {
        const char* family;
        std::vector<std::string> losses;
    } rows[] = {
        // Family 2 writes the note whole and the company although ORG has
        // size 0: the phone keeps 30 and 0 characters of them.
        {"PHONE_FAMILY_2",
         {R"(pager: not received "555" -> "" [not in the layout])",
          R"(email1: not received "anna@example.com" -> "" [not declared] [EMAIL;WORK])",
          R"(company: cut by the phone "Nordlicht" -> "Nordlicht" [ORG] [0])",
          R"(jobTitle: cut "Head of Procurement and Logistics" -> "Head of Procure")",
          R"(note: cut by the phone "A note that is longer than thirty characters." -> "A note that is longer than thirty characters." [NOTE] [30])"}},
        // The HSP writer asks for ORG, finds size 0 and writes it empty.
        {"PHONE_MODEL_HSP",
         {R"(pager: not received "555" -> "" [not in the layout])",
          R"(email1: not received "anna@example.com" -> "" [not declared] [EMAIL;HOME;INTERNET])",
          R"(company: not received "Nordlicht" -> "" [size zero] [ORG])",
          R"(jobTitle: cut "Head of Procurement and Logistics" -> "Head of Procure")",
          R"(note: cut "A note that is longer than thirty characters." -> "A note that is longer than thi")"}},
    };
    for (const Row& row : rows) {
        pimconv::PhoneOptions options = tooltest::ExamplePhone(row.family, "Devinf-Phone");
        // Only the path to the device file is replaced; family and model stay as ExamplePhone set
        // them.
        options.devinfPath = tooltest::SourcePath("tests/fixtures/devinf/small-sizes.xml");
        pimconv::Phone phone, full;
        SetUpPhone(phone, options);
        // The second phone is built from the same options as the first, so the two differ in
        // capability and not in family or model.
        ASSERT_TRUE(pimconv::SetupFullCapabilityPhone(options, ItemKind::Contact, full)) << row.family;
        const pimconv::ItemLoss item = pimconv::CheckRecord(phone, ItemKind::Contact, record, "/0", &full);
        // The fields say something only about a converted item, so a failure stops here and shows
        // the item's error.
        ASSERT_TRUE(item.converted) << item.error;
        EXPECT_EQ(row.losses, Describe(item.fields)) << row.family;
    }
}

// Without the full-capability phone nothing is explained, and a profile
// or a memo has none.
TEST_F(CheckRecordTest, NoFullCapabilityPhoneForProfilesAndMemos) {
    pimconv::Phone full;
    // A false result is the expected answer here: for a profile or a memo there is no second phone
    // to build, and CheckRecord then has to run without one.
    EXPECT_FALSE(pimconv::SetupFullCapabilityPhone(
        tooltest::ProfilePhone("example-0.json", "PHONE_FAMILY_0", "Profile-0"), ItemKind::Contact, full));
    EXPECT_FALSE(pimconv::SetupFullCapabilityPhone(tooltest::ExamplePhone("", "Sample-Memo200"), ItemKind::Memo, full));
    pimconv::PhoneOptions options = tooltest::ExamplePhone("PHONE_FAMILY_2", "Devinf-Phone");
    options.devinfPath = tooltest::SourcePath("tests/fixtures/devinf/small-sizes.xml");
    pimconv::Phone phone;
    SetUpPhone(phone, options);
    // The last argument is left out, so the loss of email1 comes without the reason and property
    // that the test above gets for the same device file.
    const pimconv::ItemLoss item =
        pimconv::CheckRecord(phone, ItemKind::Contact, json::parse(R"({"email1": "anna@example.com"})"), "/0");
    EXPECT_EQ((std::vector<std::string>{R"(email1: not received "anna@example.com" -> "")"}), Describe(item.fields));
}

// The profile gives the family name 20 characters and has no pager field;
// its telephone filter drops the spaces.
TEST_F(CheckRecordTest, ProfilePhoneCutsDropsAndFiltersAsItsWriterDoes) {
    pimconv::Phone phone;
    SetUpPhone(phone, tooltest::ProfilePhone("example-0.json", "PHONE_FAMILY_0", "Profile-0"));
    // The last name is the whole alphabet, so a cut at 20 characters must end with t.
    const json record = json::parse(
        R"({"lastName": "Abcdefghijklmnopqrstuvwxyz", "firstName": "Anna", "homePhone": "+49 40 1234", "pager": "123", "note": "x"})");
    const pimconv::ItemLoss item = pimconv::CheckRecord(phone, ItemKind::Contact, record, "/0");
    ASSERT_TRUE(item.converted) << item.error;
    EXPECT_EQ("/0", item.where);
    // The pager gets its reason although no second phone was passed in: the profile itself tells
    // that it has no such field. The telephone number keeps all its digits and is still a loss,
    // because any difference from the sent value counts.
    EXPECT_EQ((std::vector<std::string>{
                  R"(lastName: cut "Abcdefghijklmnopqrstuvwxyz" -> "Abcdefghijklmnopqrst")",
                  R"(homePhone: changed "+49 40 1234" -> "+49401234")",
                  R"(pager: not received "123" -> "" [not in the profile])",
              }),
              Describe(item.fields));

    // The report is about the very text export writes for the record.
    std::string exported, error;
    // Export runs on the same record and path as the check, so the two texts can be compared byte
    // for byte.
    ASSERT_TRUE(phone.Export(ItemKind::Contact, record, "/0", exported, error)) << error;
    EXPECT_EQ(exported, item.text);
    // The pager leaves no line at all in the text, while the short note is written with its
    // encoding named even though x needs none.
    EXPECT_EQ(
        "BEGIN:VCARD\r\nVERSION:2.1\r\nN;CHARSET=UTF-8:Abcdefghijklmnopqrst;Anna;;;\r\nTEL;HOME:+49401234\r\n"
        "NOTE;CHARSET=UTF-8;ENCODING=QUOTED-PRINTABLE:x\r\nEND:VCARD\r\n",
        exported);
}

TEST_F(CheckRecordTest, MemoCutToTheModelsLimit) {
    pimconv::Phone phone;
    SetUpPhone(phone, tooltest::ExamplePhone("", "Sample-Memo200"));
    json record;
    // 250 characters against a limit of 200, all alike, so the lengths below tell the cut and the
    // text needs no comparison.
    record["text"] = std::string(250, 'a');
    const pimconv::ItemLoss item = pimconv::CheckRecord(phone, ItemKind::Memo, record, "");
    ASSERT_TRUE(item.converted) << item.error;
    // An empty path stands for the record itself and is reported as "/".
    EXPECT_EQ("/", item.where);
    ASSERT_EQ(1u, item.fields.size());
    EXPECT_EQ("text", item.fields[0].field);
    EXPECT_EQ(FieldFate::Cut, item.fields[0].fate);
    EXPECT_EQ(250u, item.fields[0].sentLength);
    EXPECT_EQ(200u, item.fields[0].receivedLength);
}

TEST_F(CheckRecordTest, InvalidRecordIsNotConvertedWithItsPath) {
    pimconv::Phone phone;
    SetUpPhone(phone, tooltest::ExamplePhone("", "Sample-Memo200"));
    const pimconv::ItemLoss item = pimconv::CheckRecord(phone, ItemKind::Memo, json::parse(R"({"txt": "a"})"), "/4");
    EXPECT_FALSE(item.converted);
    // The error joins the path given by the caller with the wrong key, so a record from a list can
    // be found again by its index.
    EXPECT_EQ("/4/txt: unknown key", item.error);
    EXPECT_TRUE(item.fields.empty());
}

// A profile whose decode mode follows the model cannot read without one.
TEST_F(CheckRecordTest, ProfileWithoutModelReportsTheReaderFailure) {
    pimconv::Phone phone;
    SetUpPhone(phone, tooltest::ProfilePhone("example-0.json"));
    const pimconv::ItemLoss item =
        pimconv::CheckRecord(phone, ItemKind::Contact, json::parse(R"({"firstName": "Anna"})"), "/0");
    // A text that was written but can't be read back counts as not converted, because there is
    // nothing to compare the sent record with.
    EXPECT_FALSE(item.converted);
    EXPECT_EQ("written, but the phone's own reader does not read the text back", item.error);
}

// Builds one item of each kind for the report tests: 0 came through whole, 1 has four losses and 2
// failed. The table and JSON tests hold the exact wording of these values, so a change here means
// changing their expected texts too.
std::vector<pimconv::ItemLoss> SampleReport() {
    pimconv::ItemLoss whole;
    whole.index = 0;
    whole.converted = true;
    pimconv::ItemLoss lossy;
    lossy.index = 1;
    lossy.converted = true;
    pimconv::FieldLoss cut;
    cut.field = "note";
    cut.fate = FieldFate::Cut;
    cut.sent = "Prefers e-mail; speaks English and Danish.";
    cut.received = "Prefers";
    cut.sentLength = 42;
    cut.receivedLength = 7;
    pimconv::FieldLoss lost;
    lost.field = "reminderSet";
    lost.fate = FieldFate::NotReceived;
    // A number has no text length, so both lengths stay unset, and the JSON form leaves them out
    // together with inText.
    lost.sent = 1;
    lost.received = 0;
    lost.reason = pimconv::MissingReason::NotDeclared;
    lost.property = "AALARM";
    pimconv::FieldLoss layout;
    layout.field = "pager";
    layout.fate = FieldFate::NotReceived;
    layout.sent = "555";
    // The property stays empty because a field outside the layout has no line that would carry it.
    layout.received = "";
    layout.sentLength = 3;
    layout.reason = pimconv::MissingReason::NotInLayout;
    pimconv::FieldLoss phoneCut;
    phoneCut.field = "jobTitle";
    phoneCut.fate = FieldFate::CutByPhone;
    phoneCut.sent = "Head of Procurement and Logistics";
    // Sent and received are equal here because the text carries the title whole; the loss lies
    // only in the declared size of 15 set below.
    phoneCut.received = "Head of Procurement and Logistics";
    phoneCut.sentLength = 33;
    phoneCut.receivedLength = 33;
    phoneCut.inText = true;
    phoneCut.property = "TITLE";
    phoneCut.declaredSize = 15;
    lossy.fields = {cut, lost, layout, phoneCut};
    pimconv::ItemLoss failed;
    failed.index = 2;
    // converted is left at its starting value, which the JSON test expects to be false.
    failed.error = "not converted";
    return {whole, lossy, failed};
}

TEST(LossTable, ColumnsClippedValuesAndSummary) {
    // Item 0 has no row because nothing was lost and counts only in the summary. Values are
    // clipped to 32 characters with the opening quote and the three dots included, so the closing
    // quote is gone. The row for jobTitle shows the declared size, 33 -> 15, and not the received
    // length, which is also 33. The failed item has "-" in place of a field.
    EXPECT_EQ(
        "ITEM  FIELD        LOSS                                SENT                              RECEIVED\n"
        "1     note         cut (42 -> 7)                       \"Prefers e-mail; speaks Engli...  \"Prefers\"\n"
        "1     reminderSet  not received (AALARM not declared)  1                                 0\n"
        "1     pager        not received (not in the layout)    \"555\"                             \"\"\n"
        "1     jobTitle     cut by the phone (TITLE 33 -> 15)   \"Head of Procurement and Logi...  \"Head of "
        "Procurement and Logi...\n"
        "2     -            not converted                       not converted\n"
        "3 items: 1 received whole, 1 with losses, 1 not converted; lines not read: 0; fields: 2 not received, 0 not "
        "read back, 1 cut, "
        "1 cut by the phone, 0 changed\n",
        pimconv::LossTable(SampleReport()));
    // Without items the table is the summary line alone, with no header above it.
    EXPECT_EQ(
        "0 items: 0 received whole, 0 with losses, 0 not converted; lines not read: 0; fields: 0 not received, 0 not "
        "read back, "
        "0 cut, 0 cut by the phone, 0 changed\n",
        pimconv::LossTable({}));
}

TEST(LossJson, ItemsFieldsAndSummary) {
    const ordered_json j = pimconv::LossJson(SampleReport());
    // The dumps are compared as text, so the order of the keys is part of the format. Keys that
    // say nothing for a loss are left out: reminderSet has no lengths, pager has no property, and
    // only the cut by the phone has declaredSize.
    EXPECT_EQ(
        R"({"index":1,"where":"","converted":true,"readLosses":[],"fields":[)"
        R"({"field":"note","loss":"cut","sent":"Prefers e-mail; speaks English and Danish.","received":"Prefers","sentLength":42,"receivedLength":7,"inText":false},)"
        R"({"field":"reminderSet","loss":"not received","sent":1,"received":0,"reason":"not declared","property":"AALARM"},)"
        R"({"field":"pager","loss":"not received","sent":"555","received":"","sentLength":3,"receivedLength":0,"inText":false,"reason":"not in the layout"},)"
        R"({"field":"jobTitle","loss":"cut by the phone","sent":"Head of Procurement and Logistics","received":"Head of Procurement and Logistics",)"
        R"("sentLength":33,"receivedLength":33,"inText":true,"property":"TITLE","declaredSize":15}]})",
        j["items"][1].dump());
    // The error key appears only for an item that failed; both lists are still there, but empty.
    EXPECT_EQ(R"({"index":2,"where":"","converted":false,"error":"not converted","readLosses":[],"fields":[]})",
              j["items"][2].dump());
    EXPECT_EQ(
        R"({"items":3,"receivedWhole":1,"withLosses":1,"notConverted":1,"linesNotRead":0,"fieldsNotReceived":2,"fieldsNotReadBack":0,"fieldsCut":1,"fieldsCutByPhone":1,"fieldsChanged":0})",
        j["summary"].dump());
}

// The writer's JSON is the text nlohmann's dump(2) gives the whole object,
// though each item leaves as it is added.
TEST(LossReportWriter, StreamedJsonIsTheWholeObjectsDump) {
    // The empty report is run as well, because "items" must then close as [] and still be followed
    // by the summary.
    for (const auto& items : {SampleReport(), std::vector<pimconv::ItemLoss>{}}) {
        std::ostringstream out;
        pimconv::LossReportWriter writer(out, true);
        // ordered_json keeps the order in which keys are added, so items has to go in before
        // summary to match what the writer can stream.
        ordered_json whole = {{"items", ordered_json::array()}};
        for (const auto& item : items) {
            writer.Add(item);
            whole["items"].push_back(pimconv::LossItemJson(item));
        }
        // The summary needs the counts of all items, so it can come only from Finish, and the
        // output is no complete JSON before that.
        writer.Finish();
        whole["summary"] = pimconv::LossJson(items)["summary"];
        EXPECT_EQ(whole.dump(2) + "\n", out.str());
    }
}

// Past the first rows the widths hold: rows are written as they come, and a
// wider cell moves only the rest of its own row.
TEST(LossReportWriter, TableRowsLeaveOnceTheWidthsAreSet) {
    std::ostringstream out;
    pimconv::LossReportWriter writer(out, false);
    pimconv::ItemLoss item;
    // The index and the fate stay at their starting values, which is why the rows below begin with
    // 0 and say "changed".
    item.converted = true;
    pimconv::FieldLoss changed;
    changed.field = "note";
    changed.sent = "a";
    changed.received = "b";
    item.fields = {changed};
    // Starts at 1 and so adds one row less than kAlignedRows, the last moment at which everything
    // is still held back.
    for (std::size_t i = 1; i < pimconv::LossReportWriter::kAlignedRows; ++i) writer.Add(item);
    EXPECT_EQ("", out.str());  // still setting the widths
    // This row fills the block: the widths are now fixed and the header goes out with all the rows
    // held so far.
    writer.Add(item);
    // Each column is as wide as its widest cell, header included, plus two blanks: FIELD has five
    // letters, so note is followed by three.
    const std::string aligned = "0     note   changed  \"a\"   \"b\"\n";
    std::string want = "ITEM  FIELD  LOSS     SENT  RECEIVED\n";
    for (std::size_t i = 0; i < pimconv::LossReportWriter::kAlignedRows; ++i) want += aligned;
    EXPECT_EQ(want, out.str());
    // With ten letters this name is wider than its column, which was fixed at five. The row keeps
    // two blanks after it and shifts its own later cells, and the rows already written can't
    // change.
    item.fields[0].field = "categories";
    writer.Add(item);
    writer.Add(item);
    // Both rows are already in the output without a call of Finish, so from here on nothing waits
    // for later rows.
    EXPECT_EQ(want + "0     categories  changed  \"a\"   \"b\"\n0     categories  changed  \"a\"   \"b\"\n", out.str());
    writer.Finish();
    // The sum is the kAlignedRows rows and the two wide ones, so 202 holds only while kAlignedRows
    // is 200; a new value there means changing this text.
    EXPECT_NE(std::string::npos,
              out.str().find("202 items: 0 received whole, 202 with losses, 0 not converted; lines not read: 0; "
                             "fields: 0 not received, 0 not read back, 0 cut, 0 cut by the phone, 202 changed\n"));
}

}  // namespace
