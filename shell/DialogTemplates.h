#pragma once
// The dialog templates of the program, by resource id, kept as data.
#include "platform/DialogHost.h"

namespace lrx {

enum : int {
  IDD_KEYPAD_DICTIONARY_SETTINGS = 138,  // the keypad programs' form of 160
  IDD_READING_SETTINGS = 154,
  IDD_LISTENING_SETTINGS = 157,
  IDD_COURSEWARE_LIST = 159,
  IDD_DICTIONARY_SETTINGS = 160,
  IDD_LIST_CHOOSER = 161,
  IDD_UNPACKING = 162,
};

// The template with that id: one added with AddDialogTemplate (a build that
// replaces a template adds its own), else the built-in one; null when none.
const DialogTemplate* FindDialogTemplate(int id);
// Adds or replaces a template; the pointer must stay valid for the run.
void AddDialogTemplate(const DialogTemplate* dialog);
// Forgets the added templates (tests).
void ClearAddedDialogTemplates();

}  // namespace lrx
