#pragma once
// Playback pauses when the machine is about to sleep or the session locks or
// goes idle: the platform's power watch posts the pause command to the main
// window from its own thread, and the command runs on the UI thread like any
// other.
namespace lrx {

// Starts the power watch after the main window is shown. Without anything
// to watch (no system bus) the program simply runs without it.
void StartPowerNotifications();

// Stops the watch and waits for its thread, at the main window's
// destruction, before the learning modes shut down.
void StopPowerNotifications();

}  // namespace lrx
