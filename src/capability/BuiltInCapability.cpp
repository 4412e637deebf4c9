/*
 * Copies a constant table of properties into a freshly allocated capability, one list entry per
 * row in table order.
 */
#include "capability/BuiltInCapability.h"

namespace {

struct BuiltInRow {
    const char* name;
    UINT size;
    const char* dataType;
    const char* value;
};

constexpr BuiltInRow kVCardRows[] = {
    {"BEGIN", 4096, "", "VCARD"}, {"END", 4096, "", "VCARD"}, {"VERSION", 4096, "", "2.1"}, {"N", 50, "chr", ""},
    {"SOUND", 50, "chr", ""},     {"TEL", 4096, "", ""},      {"EMAIL", 4096, "", ""},      {"URL", 4096, "", ""},
    {"ADR", 4096, "", ""},        {"TITLE", 50, "chr", ""},   {"ORG", 50, "chr", ""},       {"NOTE", 100, "chr", ""},
};

}  // namespace

CContentsCap* CreateBuiltInVCardCapability() {
    auto* cap = new CContentsCap;
    for (const BuiltInRow& row : kVCardRows) {
        auto* prop = new CContentsProperty;
        prop->m_strName = row.name;
        prop->m_strDataType = row.dataType;
        prop->m_nSize = row.size;
        // Only BEGIN, END and VERSION carry a value. The other rows keep an empty enumeration, so
        // FindProperty answers 0 when asked for one of them with a non-empty value.
        if (*row.value) prop->m_arrValEnum.Add(row.value);
        cap->m_listProperty.AddTail(prop);
    }
    return cap;
}
