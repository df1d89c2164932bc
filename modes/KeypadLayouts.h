#pragma once
// Layouts of the keypad screens that are records of the profile itself
// (modes/Profile.h): where the exam view draws on the Smartphone screens.
#include "modes/Profile.h"

namespace lrx {

// The 320x186 window of the 320x240 screen: no title bar and no frame (the
// window caption names the paper), the page with its arrows, the toolbar of
// 30x15 buttons below it.
ExamLayout SmartphoneExamLayout();

}  // namespace lrx
