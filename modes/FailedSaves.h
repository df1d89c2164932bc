#pragma once
// A learner's records or "lrx.cfg" that could not be written: the learner is
// told once per file in a run, "<file name>\n\n操作失败！", and the program goes
// on. The file keeps the records it held (WriteRecord, engine/FileIO.h);
// what the open courseware keeps in memory is written again at its next save.
#include <string>

namespace lrx {

struct AppContext;

// From the start on, every record write that fails is noted with the file it
// was for: "lrx.cfg" in the data folder (given with its trailing '/'), the
// courseware open in the mode, or the file the descriptor names.
void WatchFailedSaves(AppContext* app, const std::string& dataFolder);
// Tells the learner of the failures noted and not yet told, each file once.
// Nothing while a box or dialog is up: the program is then in the middle of
// its work, and the box comes when it is back at rest (the shell asks after
// every message it has handled).
void ReportFailedSaves(AppContext* app);
// Shut-down: tells what is still untold (the last records are written when
// the program ends) and stops watching.
void StopWatchingFailedSaves(AppContext* app);

}  // namespace lrx
