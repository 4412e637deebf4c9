// Subsets of the one table of record members (records/RecordMembers.h) for
// the tests that walk the members of a record.
#pragma once

#include <string>
#include <utility>
#include <variant>
#include <vector>

#include "records/RecordMembers.h"

// The text members of a record, in member order, with their record JSON names.
template <class R>
std::vector<std::pair<const char*, CString R::*>> TextMembers() {
    std::vector<std::pair<const char*, CString R::*>> out;
    for (const RecordMember<R>& m : RecordMembers<R>())
        if (const auto* text = std::get_if<CString R::*>(&m.member)) out.emplace_back(m.name, *text);
    return out;
}
