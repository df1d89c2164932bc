#pragma once
// Program start: builds the application state around the main window, draws
// the first frame and runs the message loop; and the matching clean-up.
#include <optional>
#include <string>
#include <string_view>

namespace lrx {

class Platform;
struct Profile;

// Takes "--profile NAME" (or "--profile=NAME") out of the arguments and
// answers the program's profile of that name; without the option, the
// program's reference profile. Null (after a message on standard error that
// lists the names) when the program has no profile of that name.
const Profile* TakeProfileOption(std::string_view program, int& argc, char** argv);

// The whole run: start-up, message loop, exit. Returns the process's exit code.
int RunProgram(const Profile& profile, Platform& platform, int argc, char** argv);

// StartProgram's answer when a program already running took the command
// line: this start ends at once, successfully.
inline constexpr int kHandedOver = -1;

// Start-up up to the shown first frame. 0 when the program is ready for its
// message loop; kHandedOver when another program took over; otherwise the
// exit code (everything has been cleaned up).
int StartProgram(const Profile& profile, Platform& platform, int argc, char** argv);

// The clean-up of StartProgram: leaves a learning mode as the back command
// does (its records written), shuts the learning modes down, deletes the
// page fonts, hides the scroll bar and lets the back buffer go. Nothing
// happens unless the start-up got as far as marking the shell started.
void CleanUpMainWindowState();

// The courseware or package named by a command line: the text cut right
// after ".lrx" (else ".lrp", else ".mp3", which may carry a courseware) in the
// file name, else after ".lrx" (else ".lrp") anywhere in the text; the
// extension matched without regard to case and the case of the text kept;
// nullopt when it names none of them. The start
// cuts its arguments as the system's bytes; the UTF-16 form cuts the same
// text at the same character.
std::optional<std::string> NormaliseCoursewareArgument(std::string_view text);
std::optional<std::u16string> NormaliseCoursewareArgument(std::u16string_view text);

}  // namespace lrx
