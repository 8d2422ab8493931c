#pragma once
// One line of a record list: a local record or a ranking entry. It shows "%s %s %s %d" (name,
// mode, stage, score) and, as its tool tip, the whole summary with the game's length.

#include <string>

#include "input/RecordFile.h"
#include "sgui/ListItem.h"

namespace sgui {
class ToolTip;
}

namespace trenzel {

class RecordItem : public sgui::ListItem {
public:
    explicit RecordItem(const RecordSummary& summary);

    // The file's name inside "record" (or on the ranking server).
    const std::string& getFileName() const { return summary_.fileName; }
    const RecordSummary& getSummary() const { return summary_; }
    sgui::ToolTip* getToolTip() const { return toolTip_; }

private:
    RecordSummary summary_;
    sgui::ToolTip* toolTip_;
};

// Narrow text in the user's locale as the toolkit's wide text; bytes that do not convert stand
// for themselves.
std::wstring widenLocal(const std::string& text);

} // namespace trenzel
