#pragma once
// The views of the 176x220 Smartphone screen: a 176x180 window between the
// caption and the soft keys (the reading view's layout, with its turned
// displays, is TurningReadingLayout in modes/ViewLayouts.h). The same
// elements in the same order as on the 320x186 window, fitted to 176
// pixels: narrower toolbar buttons, a home screen with the items in a
// column. The pictures are those of resources/embed-sp-176x220/.
#include "modes/Profile.h"

namespace lrx {

HomeLayout SmallScreenHomeLayout();
ListeningLayout SmallScreenListeningLayout();
ExamLayout SmallScreenExamLayout();
VocabularyGeometry SmallScreenVocabularyGeometry();
// From the 320x240 geometry: the same skin cells, placed on the 176 window.
DictionaryGeometry SmallScreenDictionaryGeometry(DictionaryGeometry smartphone);

}  // namespace lrx
