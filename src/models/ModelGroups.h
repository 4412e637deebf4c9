// The model groups: named lists of model names that share a quirk. The keys
// are the configuration file's "groups" keys (config/README.md lists each
// group's test point and effect); membership is configuration data.
#pragma once

#include "platform/CString.h"

enum class ModelGroup : int {
    // Memo cut to 300 UTF-16 units.
    Memo300Models,
    // Memo cut to 200.
    Memo200Models,
    // Memo cut to 1000 (any other model: 100).
    Memo1000Models,
    // Extended category mapping (APPOINTMENT 0, HOLIDAY 4, BIRTHDAY 9 ... MISCELLANEOUS 6, else -1); other 0x50002
    // models: -1.
    ExtendedCategoryModels,
    // MISCELLANEOUS 6, ANNIVERSARY 1, anything else 7 (MEETING).
    MeetingDefaultCategoryModels,
    // ANNIVERSARY 1, APPOINTMENT 0, HOLIDAY 4, IMPORTANT 15, PRIVATE 16, anything else 0.
    HolidayCategoryModels,
    // Reading: with `IsUseUTCA`, UTC -> local even without "Z"; writing: LOCATION/DESCRIPTION with fixed arguments
    // (GetFieldSize 100/500), SUMMARY GetFieldSize(100), anniversary rewrite.
    CapabilityLessModels,
    // Monday-to-Friday weekly rule keeps "W1" ("W0" put back).
    WeekdayW1Models,
    // RRULE rebuilt with "#count" end when count > 0; CLASS line written (fixed arguments).
    ClassAndCountModels,
    // Task reminder "time;;;" written as DALARM and then AALARM.
    TaskDAlarmModels,
    // DTEND written for MISCELLANEOUS items; the reader skips the category reset for 0x50002 / Tarn-based models.
    MiscEndModels,
    // Anniversary DESCRIPTION written, GetFieldSize(100); other models write none.
    AnniversaryDescriptionModels,
    // MISCELLANEOUS DESCRIPTION written, GetFieldSize(100); when reading, DESCRIPTION of category 6 goes into the
    // subject.
    MiscDescriptionModels,
    // SUMMARY limit 50.
    ShortSummaryModels,
    // Anniversary SUMMARY limit 100.
    AnniversarySummaryModels,
    // Anniversary SUMMARY limit 160.
    AnniversaryLongSummaryModels,
    // Anniversary SUMMARY limit 100 (else 15).
    AnniversaryMidSummaryModels,
    // MISCELLANEOUS SUMMARY limit 100 (else GetFieldSize(100)).
    MiscSummaryModels,
    // Summary of anniversaries and MISCELLANEOUS items (limit 100) and of tasks (GetFieldSize(100)) written as
    // DESCRIPTION; an anniversary's and a MISCELLANEOUS item's DESCRIPTION is read back into the subject.
    DescriptionSwapModels,
    // Missing task start / due date replaced by today 00:00:00.
    TaskTodayModels,
    // None of its own.
    TaskDateModels,
    // DTSTART/DUE via FormatDateTimeForModel, only for dates other than 949998.0.
    TaskLocalDateModels,
    // DTSTART/DUE from the date at 00:00:00.
    TaskMidnightDateModels,
    // Task SUMMARY limit 100 instead of GetFieldSize(15).
    TaskSummaryModels,
    // An anniversary still gets DTEND and DESCRIPTION.
    AnniversaryEndModels,
    // LOCATION limit 30 (else 15).
    Location30Models,
    // SUMMARY limit 30 (else 15).
    Summary30Models,
    // Anniversary summary stays SUMMARY (not DESCRIPTION, 100).
    SummaryKeepModels,
    // RRULE without pattern end ends at the event's DTEND instead of "#count".
    RRuleEventEndModels,
    // Category text becomes "MISCELLANEOUS".
    MiscDefaultModels,
    // Family-4 "full" card: no backslashes, ORG/TITLE/NICKNAME/URL/ADR, four more TEL lines, EMAIL
    // WORK/HOME/INTERNET both ways; calendar: no CLASS, weekday-mask list, task SUMMARY + DESCRIPTION;
    // `AnniversaryAsDescription` false.
    ExtendedCardModels,
    // BDAY and ADR written, at the start of the vCard (no other basic-platform model writes them).
    EarlyBirthdayModels,
    // X-KORVEL-MESSENGER written.
    MessengerModels,
    // SOUND written and read; TEL;VOICE for the primary phone written even when refused.
    PhoneticNameModels,
    // ORG as company;department, in the order ORG, TITLE, NICKNAME.
    DepartmentWritingModels,
    // X-HOBBY and X-CLASS written; business URL limit 512; when reading, a URL without WORK/HOME is dropped.
    TypedUrlModels,
    // N default limit 20 instead of 50.
    ShortNameModels,
    // No FN, ORG 64, NOTE 512; e-mail slots work/cell/Internet or the ordered list; ADR limits
    // 0,128,128,128,128,40,64.
    CellSlotEmailModels,
    // No FN, ORG 64, NOTE 512; e-mail slots work/home/cell or the ordered list; business URL with encoding 0; ADR
    // limits as row 38.
    HomeSlotEmailModels,
    // ORG 32, NOTE 256; e-mail slots work/home/Internet or the ordered list; ADR limits 0,64,64,64,64,20,32.
    InternetSlotEmailModels,
    // ORG limit 50 without asking GetFieldSize.
    FixedCompanySizeModels,
    // Company limit 50 (else 20).
    MidLengthCompanyModels,
    // NOTE default limit 100 instead of 50.
    LongNoteModels,
    // Primary phone as TEL;TYPE=ETC instead of TYPE=PREF.
    EtcPhoneModels,
    // Pager written as TEL;VIDEO without a capability check.
    VideoPhoneModels,
    // Only the business URL as URL;WORK (the other extended-card models: only the home URL).
    WorkUrlFamily4Models,
    // EMAIL;WORK;INTERNET / HOME;INTERNET / INTERNET with checks; read back into e-mail 1-3.
    TypedInternetEmailModels,
    // EMAIL;TYPE=INTERNET / IBMMAIL / MCIMAIL without checks; INTERNET/IBMMAIL/MCIMAIL read into e-mail 1-3.
    MailServiceEmailModels,
    // Only e-mail 1, as a bare EMAIL line.
    SingleEmailModels,
    // Home ADR in the standard order (else extended address first).
    StandardLayoutHomeAddressModels,
    // Business ADR in the standard order.
    StandardLayoutBusinessAddressModels,
    // Limits 0,50,50,60,50,5,20 (else 50,50,50,60,50,20,50).
    ShortPostalCodeModels,
    // EMAIL;WORK;INTERNET unchecked, then HOME;INTERNET, INTERNET; single-string ADR; reader: first-come slots, ADR
    // street + postal code only.
    SlotEmailModels,
    // EMAIL;HOME / WORK / INTERNET; reader: home -> e-mail 1, work -> 2, others -> 1.
    HomeFirstEmailModels,
    // E-mail 1 in split form, domain limit 49.
    SplitHomeFirstModels,
    // All three addresses in split form, domain limit 50.
    SplitMailboxModels,
    // Split form, domain limit 49.
    NarrowSplitMailboxModels,
    // Region neither written nor read; limits 0,50,50,50,50,5,20.
    NoRegionAddressModels,
    // Standard order, limits 0,50,50,50,50,5,20.
    AddressLimitClass1Models,
    // Standard order, limits 0,50,50,50,50,20,25.
    AddressLimitClass2Models,
    // Standard order, limits 0,50,50,50,50,6,25.
    AddressLimitClass3Models,
    // Standard order, limits 0,50,60,50,50,6,25.
    AddressLimitClass4Models,
    // Standard order, limits 0,50,50,50,50,20,20.
    AddressLimitClass5Models,
    // ORG component 1 read into the department.
    DepartmentModels,
    // Extended address taken from component 1 instead of 0.
    SecondLineAddressModels,
    Count
};

// The configuration key of a group, and the group of a key (Count when none).
const char* ModelGroupKey(ModelGroup group);
ModelGroup ModelGroupFromKey(const char* key);

// Whether the model name equals one entry of the group exactly.
bool IsInModelGroup(ModelGroup group, const CString& modelName);
// The same test for the current model (false when there is none).
bool IsCurrentModelIn(ModelGroup group);
