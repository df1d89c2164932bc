// Pictures of the views: loading into a LoadedPicture, drawing and freeing.
#include <new>

#include "engine/CoursewareFile.h"
#include "media/Picture.h"
#include "modes/AppContext.h"
#include "modes/Glue.h"
#include "shell/ProgramShell.h"

namespace lrx {

namespace {

// A fresh Picture for the record, which releases what it held before.
Picture* NewPictureFor(LoadedPicture* picture) {
  FreePicture(picture);
  return new (std::nothrow) Picture();
}

void Keep(LoadedPicture* record, Picture* p) {
  record->picture = p;
  record->width = static_cast<std::uint16_t>(p->GetWidth());
  record->height = static_cast<std::uint16_t>(p->GetHeight());
}

}  // namespace

void ProgramShell::LoadPictureFromResource(LoadedPicture* picture, int resourceId) {
  if (!picture) return;
  Picture* p = NewPictureFor(picture);
  if (!p) return;
  // Decoded when first drawn: a view that is entered and left undrawn (home
  // on the way out, or under a courseware opened at start) costs no decode.
  p->LoadFromResourceWhenDrawn(static_cast<std::uint32_t>(resourceId), "JPG", 0);
  Keep(picture, p);
}

void ProgramShell::LoadPictureFromCourseware(AppContext* app, LoadedPicture* picture, std::uint32_t offset,
                                             std::uint32_t size) {
  if (!picture) return;
  Picture* p = NewPictureFor(picture);
  if (!p) return;
  const FileHandle file = (app && app->coursewareFile) ? app->coursewareFile->handle : kInvalidFile;
  p->LoadFromFile(file, offset, size);
  Keep(picture, p);
}

void ProgramShell::BlitPicture(const Picture* picture, Canvas* dest, int x, int y, int width, int height, int sourceX,
                               int sourceY) {
  if (!picture || !dest || !picture->HasBitmap()) return;
  dest->Blit(x, y, width, height, picture->Bitmap(), sourceX, sourceY);
}

void ProgramShell::DrawPicturePart(Canvas* dest, int x, int y, int width, int height, const LoadedPicture* picture,
                                   int sourceX, int sourceY) {
  if (!picture) return;
  BlitPicture(picture->picture, dest, x, y, width, height, sourceX, sourceY);
}

void ProgramShell::FreePicture(LoadedPicture* picture) {
  if (!picture) return;
  delete picture->picture;
  *picture = LoadedPicture{};
}

}  // namespace lrx
