// Opening dictionaries and word-voice libraries for the dictionary view.
#include <algorithm>
#include <string>

#include "engine/CoursewareFile.h"
#include "engine/FileIO.h"
#include "engine/WordIndex.h"
#include "modes/CoursewareRef.h"
#include "modes/Glue.h"
#include "shell/ProgramShell.h"

namespace lrx {

int ProgramShell::OpenWordIndexCourseware(CoursewareFile** slot, int mode, CoursewareRef* ref) {
  if (!slot) return 0;
  if (ref && ref->kind != 0) {
    if (*slot) CoursewareFile::Close(*slot);
    const std::string path = CoursewareRef::FilePath(ref);
    // Only read: the file is opened read only, and its kind must be the one
    // the index mode reads (a word-voice library is never a dictionary).
    const std::uint8_t kind = mode ? kKindDictionary : kKindWordVoice;
    if (OpenCoursewareFileForReading(path, ref->kind == 2, kind, slot) == 0 && WordIndex::Init(*slot, mode)) return 1;
  }
  CoursewareFile::Destroy(*slot);
  *slot = nullptr;
  return 0;
}

}  // namespace lrx
