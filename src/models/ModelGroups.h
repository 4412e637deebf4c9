// The model groups: named lists of model names that share a quirk. The keys
// are the configuration file's "groups" keys (config/README.md lists each
// group's test point and effect); membership is configuration data.
#pragma once

#include "platform/CString.h"

enum class ModelGroup : int {
    Memo300Models,
    Memo200Models,
    Memo1000Models,
    ExtendedCategoryModels,
    MeetingDefaultCategoryModels,
    HolidayCategoryModels,
    CapabilityLessModels,
    WeekdayW1Models,
    ClassAndCountModels,
    TaskDAlarmModels,
    MiscEndModels,
    AnniversaryDescriptionModels,
    MiscDescriptionModels,
    ShortSummaryModels,
    AnniversarySummaryModels,
    AnniversaryLongSummaryModels,
    AnniversaryMidSummaryModels,
    MiscSummaryModels,
    DescriptionSwapModels,
    TaskTodayModels,
    TaskDateModels,
    TaskLocalDateModels,
    TaskMidnightDateModels,
    TaskSummaryModels,
    AnniversaryEndModels,
    Location30Models,
    Summary30Models,
    SummaryKeepModels,
    RRuleEventEndModels,
    MiscDefaultModels,
    ExtendedCardModels,
    EarlyBirthdayModels,
    MessengerModels,
    PhoneticNameModels,
    DepartmentWritingModels,
    TypedUrlModels,
    ShortNameModels,
    CellSlotEmailModels,
    HomeSlotEmailModels,
    InternetSlotEmailModels,
    FixedCompanySizeModels,
    MidLengthCompanyModels,
    LongNoteModels,
    EtcPhoneModels,
    VideoPhoneModels,
    WorkUrlFamily4Models,
    TypedInternetEmailModels,
    MailServiceEmailModels,
    SingleEmailModels,
    StandardLayoutHomeAddressModels,
    StandardLayoutBusinessAddressModels,
    ShortPostalCodeModels,
    SlotEmailModels,
    HomeFirstEmailModels,
    SplitHomeFirstModels,
    SplitMailboxModels,
    NarrowSplitMailboxModels,
    NoRegionAddressModels,
    AddressLimitClass1Models,
    AddressLimitClass2Models,
    AddressLimitClass3Models,
    AddressLimitClass4Models,
    AddressLimitClass5Models,
    DepartmentModels,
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
