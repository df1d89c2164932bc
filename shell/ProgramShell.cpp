/*
 * Holds the single shell instance and installs it as the services the modes call.
 */
#include "shell/ProgramShell.h"

namespace lrx {

namespace {
ProgramShell g_programShell;
}

void InstallProgramShell() { SetShellServices(&g_programShell); }

}  // namespace lrx
