#pragma once
// The views of the 240-pixel-wide portrait screens: the Pocket PC's 240x268
// drawing area and the Smartphone's 240x266 window area (of a 240x320 back
// buffer). Both keep title strips; their layouts differ only in the height
// of the window and in the picture numbers and colours of each program. The
// skins are drawn by resources/tools/home_skin_240.py and
// resources/art/make-240x320-skins.sh into resources/embed-ppc-240x320/ and
// resources/embed-sp-240x320/.
#include "modes/ViewLayouts.h"
#include "modes/VocabularyGeometry.h"
#include "platform/Types.h"

namespace lrx {

struct DictionaryGeometry;

// The picture numbers and colours of one program on this screen.
struct Screen240 {
  int height = 268;  // the window's client area: 240 x height
  int homeImage = 151;
  bool homeNextOnRight = false;  // keypad: right selects the next item
  int listeningImage = 152;
  ColorRef listeningPen = 0xB88E5B;
  int vocabularyImage = 148;
  ColorRef vocabularyPen = 0xB88E5B;
  int dictionaryImage = 149;
  // Room for the page font (the Smartphone's is 18 pixels, the Pocket PC's
  // 12): the listening view's text under a picture, the vocabulary view's
  // choice rows.
  int pictureTextHeight = 51;
  int choicePitch = 24;
};

Screen240 PocketPc240();    // 240x268
Screen240 Smartphone240();  // 240x266

HomeLayout Home240Layout(const Screen240& s);
ListeningLayout Listening240Layout(const Screen240& s);
VocabularyGeometry Vocabulary240Geometry(const Screen240& s);
// The header, skin cells and tabs of the dictionary view; the page and the
// look-up box stay the profile's.
void SetDictionary240(DictionaryGeometry& d, const Screen240& s);

}  // namespace lrx
