#include "pimconv/ItemSplitter.h"

#include <cctype>

namespace pimconv {
namespace {

// The line without its line end and trailing blanks.
std::string_view Trimmed(std::string_view line)
{
    while (!line.empty() && (line.back() == '\r' || line.back() == '\n' || line.back() == ' ' || line.back() == '\t'))
        line.remove_suffix(1);
    while (!line.empty() && (line.front() == ' ' || line.front() == '\t')) line.remove_prefix(1);
    return line;
}

bool EqualsNoCase(std::string_view a, std::string_view b)
{
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (std::toupper(static_cast<unsigned char>(a[i])) != std::toupper(static_cast<unsigned char>(b[i])))
            return false;
    return true;
}

}  // namespace

std::vector<std::string_view> SplitItems(std::string_view text, std::string_view frame)
{
    const std::string begin = "BEGIN:" + std::string(frame);
    const std::string end = "END:" + std::string(frame);
    std::vector<std::string_view> items;
    size_t itemStart = std::string_view::npos;
    int depth = 0;
    size_t pos = 0;
    std::string_view previous;
    while (pos < text.size()) {
        size_t next = text.find('\n', pos);
        next = next == std::string_view::npos ? text.size() : next + 1;
        const std::string_view line = Trimmed(text.substr(pos, next - pos));
        if (EqualsNoCase(line, begin)) {
            // A BEGIN inside an open item is nested when it is the value of
            // the line before ("AGENT:" then "BEGIN:VCARD"); otherwise the
            // open item lost its END line and a new item starts here.
            if (depth > 0 && !(previous.size() > 0 && previous.back() == ':')) {
                items.push_back(text.substr(itemStart, pos - itemStart));
                depth = 0;
            }
            if (depth == 0) itemStart = pos;
            ++depth;
        } else if (depth > 0 && EqualsNoCase(line, end)) {
            if (--depth == 0) {
                items.push_back(text.substr(itemStart, next - itemStart));
                itemStart = std::string_view::npos;
            }
        }
        if (!line.empty()) previous = line;
        pos = next;
    }
    // An item left open runs to the end of the text.
    if (itemStart != std::string_view::npos) items.push_back(text.substr(itemStart));
    if (items.empty() && text.find_first_not_of(" \t\r\n") != std::string_view::npos) {
        bool anyBegin = false;
        for (size_t p = 0; p < text.size();) {
            size_t n = text.find('\n', p);
            n = n == std::string_view::npos ? text.size() : n + 1;
            if (EqualsNoCase(Trimmed(text.substr(p, n - p)), begin)) anyBegin = true;
            p = n;
        }
        if (!anyBegin) items.push_back(text);
    }
    return items;
}

std::string FirstLine(std::string_view item)
{
    const size_t end = item.find_first_of("\r\n");
    std::string line(item.substr(0, end));
    if (line.size() > 60) line = line.substr(0, 57) + "...";
    return line;
}

}  // namespace pimconv
