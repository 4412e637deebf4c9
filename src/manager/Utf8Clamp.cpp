/*
 * Shortens UTF-8 text to at most a given number of UTF-16 code units by converting it to UTF-16,
 * cutting there and converting back.
 */
#include "manager/Utf8Clamp.h"

#include <vector>

#include "platform/CodePage.h"

CString Utf8Clamp(const CString& text, int limit) {
    if (limit <= 0 || text.IsEmpty()) return CString();
    int n = MultiByteToWideChar(CP_UTF8, 0, text.GetString(), text.GetLength(), nullptr, 0);
    if (n <= 0) return CString();
    std::vector<WCHAR> wide(static_cast<size_t>(n));
    MultiByteToWideChar(CP_UTF8, 0, text.GetString(), text.GetLength(), wide.data(), n);
    // With a limit of 2, the letter a followed by one emoji is three units; the cut lands inside
    // the pair, so only a stays.
    int keep = n < limit ? n : limit;
    // Never keep the first half of a surrogate pair without its second.
    if (keep < n && keep > 0 && wide[size_t(keep - 1)] >= 0xD800 && wide[size_t(keep - 1)] <= 0xDBFF) --keep;
    if (keep == 0) return CString();
    int bytes = WideCharToMultiByte(CP_UTF8, 0, wide.data(), keep, nullptr, 0);
    std::vector<char> out(static_cast<size_t>(bytes > 0 ? bytes : 1));
    WideCharToMultiByte(CP_UTF8, 0, wide.data(), keep, out.data(), bytes);
    return CString(out.data(), bytes);
}
