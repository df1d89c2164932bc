#pragma once
// The listening settings dialog (the chapter list is the list chooser's,
// shell/ListChooserDialog.h).
// RunListeningSettingsDialog is declared with the other operations the modes
// ask of the shell.
#include "modes/ShellOperations.h"
