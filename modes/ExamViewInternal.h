#pragma once
// What the exam view's files share (modes/ExamView.cpp, ExamPlayback.cpp,
// ExamPaint.cpp): the geometry, the reader, the current question and the
// page's visible lines, and the playing of a question's listening section.
#include <cstdint>

#include "engine/ExamCourseware.h"
#include "engine/LineLayout.h"
#include "modes/AppContext.h"
#include "modes/ExamView.h"
#include "modes/Profile.h"

namespace lrx::exam {

inline const ExamLayout& Geometry() { return CurrentProfile().exam; }

inline ExamCourseware* Reader(AppContext* app) { return ExamCourseware::Of(app->coursewareFile); }

// The reader with a paper loaded, or null.
inline ExamCourseware* LoadedPaper(AppContext* app) {
  ExamCourseware* x = Reader(app);
  return (x && x->PaperLoaded()) ? x : nullptr;
}

inline bool QuestionCurrent(const ExamViewState& s) { return s.currentQuestion != kNoQuestion; }

inline void RedrawToolbar(AppContext* app) { app->redrawMask |= kExamRedrawToolbar; }

inline bool LineVisible(const LineLayout& page, std::uint32_t line) {
  return line >= page.firstVisible && line < page.firstVisible + page.visibleLines;
}

// The audio button: plays the current question's listening section from its
// start when cued, else pauses or resumes it (modes/ExamPlayback.cpp).
int PlayOrPauseSection(AppContext* app);

}  // namespace lrx::exam
