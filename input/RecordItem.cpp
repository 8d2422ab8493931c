/*
 * Builds a list line from a record summary: RecordFile's format functions supply narrow text, and
 * widenLocal turns it wide for both the line and its tool tip.
 */
#include "input/RecordItem.h"

#include <cwchar>

#include "sgui/ToolTip.h"

namespace trenzel {

std::wstring widenLocal(const std::string& text)
{
    std::wstring out;
    std::mbstate_t state{};
    const char* p = text.data();
    std::size_t left = text.size();
    while (left > 0) {
        wchar_t c = 0;
        const std::size_t n = std::mbrtowc(&c, p, left, &state);
        if (n == static_cast<std::size_t>(-1) || n == static_cast<std::size_t>(-2)) {
            // A file's name bytes need not be valid in this locale (records are downloaded).
            out.push_back(static_cast<wchar_t>(static_cast<unsigned char>(*p)));
            // A failed conversion leaves the shift state unspecified, so the next byte starts
            // afresh.
            state = std::mbstate_t{};
            ++p;
            --left;
            continue;
        }
        // mbrtowc returns 0 for a null character; stepping one byte keeps the loop from sticking
        // there.
        const std::size_t used = n == 0 ? 1 : n;
        out.push_back(c);
        p += used;
        left -= used;
    }
    return out;
}

RecordItem::RecordItem(const RecordSummary& summary)
    : ListItem(widenLocal(recordItemText(summary))), summary_(summary),
      toolTip_(new sgui::ToolTip(this, widenLocal(recordToolTip(summary))))
{
}

} // namespace trenzel
