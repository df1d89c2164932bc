#pragma once
// What the vocabulary view's files share: colours, interface texts, and the
// small drawing helpers of the question page and the quick list.
#include "modes/AppContext.h"
#include "modes/VocabularyGeometry.h"
#include "platform/Canvas.h"

namespace lrx::vocabulary {

constexpr ColorRef kWhite = 0xFFFFFF;
constexpr ColorRef kBlack = 0x000000;
constexpr ColorRef kGrey = 0x808080;
constexpr ColorRef kBlue = 0xFF0000;
constexpr ColorRef kRed = 0x0000FF;

// Interface texts.
constexpr int kTextStudyDone = 12;
constexpr int kTextFilterLabels = 13;
constexpr int kTextNoDueWords = 30;
constexpr int kTextReviewDone = 31;
constexpr int kTextNoNotes = 32;
constexpr int kTextNotesDone = 33;

constexpr int kKeyEnter = 4;

// The text colour of the paint canvas and of the bitmap glyphs.
inline void SetColour(AppContext* app, ColorRef colour) {
  if (app->paintCanvas) app->paintCanvas->SetTextColor(colour);
  app->bitmapFont.draw.colour = colour;
}

// The pronunciation kept for the speaker button (segment end 0: none).
inline bool PronunciationAtHand(const AppContext* app) { return app->audioRanges.pronunciation.endMs != 0; }
inline void ForgetPronunciation(AppContext* app) { app->audioRanges.pronunciation.endMs = 0; }

// A part of the skin drawn at (x, y).
void DrawSkinCell(AppContext* app, const SkinCell& cell, int x, int y);
// An interface text in red in the large page font, centred in the box.
void DrawCentredMessage(AppContext* app, const Rect& box, int text);

}  // namespace lrx::vocabulary
