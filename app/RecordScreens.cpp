/*
 * Connects replay records to the screens by installing a replay loader and the opener for
 * DialogSlot::Record, or empties both again.
 */
#include "app/RecordScreens.h"

#include "app/Screens.h"
#include "online/RecordDialog.h"
#include "input/ReplayRecord.h"

namespace trenzel {

void installReplayRecords(bool on)
{
    setReplayLoader(on ? ReplayLoader(loadReplay) : nullptr);
    setDialogOpener(DialogSlot::Record,
                    on ? DialogOpener([](sgui::Window* parent) -> sgui::Window* { return openRecordDialog(parent); })
                       : nullptr);
}

} // namespace trenzel
