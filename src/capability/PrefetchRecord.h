// A record's texts live in blocks of their own, away from the record. A host
// writes records it parsed long before, so the record and its texts are
// seldom in the cache, and a writer that reads them one after the other
// waits for each in turn. Asking for all of them before the first line is
// made lets the memory fetch them side by side.
#pragma once

#include <atomic>
#include <cstddef>
#include <variant>

#include "records/RecordMembers.h"

namespace prefetch_detail {

constexpr std::size_t kLine = 64;
// A writer cuts a text to a few hundred bytes at most; further lines of a
// long text are left to be fetched when they are read.
constexpr std::size_t kTextBytes = 256;

inline void Fetch(const void* address) {
#if defined(__GNUC__) || defined(__clang__)
    __builtin_prefetch(address);
#else
    (void)address;
#endif
}

}  // namespace prefetch_detail

// Asks for the lines of `record` and the first bytes of each of its texts
// (`members` is the record's table of RecordMembers.h). Changes nothing.
template <class R, std::size_t N>
void PrefetchRecord(const R& record, const RecordMember<R> (&members)[N]) {
    using namespace prefetch_detail;
    const char* base = reinterpret_cast<const char*>(&record);
    for (std::size_t offset = 0; offset < sizeof(R); offset += kLine) Fetch(base + offset);
    for (const RecordMember<R>& member : members) {
        const auto* text = std::get_if<CString R::*>(&member.member);
        if (text == nullptr) continue;
        const std::string& value = (record.**text).str();
        const std::size_t bytes = value.size() < kTextBytes ? value.size() : kTextBytes;
        if (bytes == 0) continue;
        for (std::size_t offset = 0; offset < bytes; offset += kLine) Fetch(value.data() + offset);
        Fetch(value.data() + bytes - 1);  // the last line of a text that starts inside one
    }
    // Without a barrier after them the compiler takes the requests for dead
    // code (they change nothing) and drops them.
    std::atomic_signal_fence(std::memory_order_seq_cst);
}
