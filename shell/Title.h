#pragma once
// The main window's caption on the programs that compose it
// (Profile::composesCaption): where the learner is, as the kind of the mode,
// the courseware's title and the chapter or test paper, each after "》", in
// at most 20 characters. The other programs keep the product title.
#include <string_view>

#include "modes/ShellOperations.h"

namespace lrx {

struct AppContext;

constexpr int kCaptionChars = 20;

// Appends "》" and as much of the name as fits to the caption buffer at
// position; the new position. Nothing is appended (position returned as it
// is) for a null name, a length below 1, or when 2 places or fewer remain.
int AppendTitleItem(const char16_t* name, int length, int position);

// The caption buffer as it stands.
std::u16string_view CaptionText();

// The look-up box over another mode keeps the caption and shows "珑典"; when
// it closes the kept caption comes back ("珑典" in the dictionary mode).
void ShowLookupCaption(AppContext* app);
void RestoreCaptionAfterLookup(AppContext* app);

}  // namespace lrx
