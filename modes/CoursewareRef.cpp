/*
 * Compares, copies and converts courseware references, each working on at most 91 stored
 * characters whatever pathLength claims (UsableLength). Equals needs the kinds and the stored
 * lengths to match as well, while SamePath compares only the characters. SwapExtension replaces
 * the last three characters of a kind-1 path and keeps the first originals in savedExtension, so
 * that a call with null letters can restore them. FromPath and FilePath convert between the
 * system's path bytes and the reference's UTF-16 through PathToUtf16 and PathFromUtf16.
 */
#include "modes/CoursewareRef.h"

#include "engine/FileIO.h"

namespace lrx {

namespace {

// Characters of the path that may be used: the stored length, at most 91.
int UsableLength(const CoursewareRef* ref) {
  // pathLength is a byte and can hold up to 255, so it is capped at 91. Every loop that uses this
  // length then stays inside path's 92 slots.
  return ref->pathLength > kCoursewareRefMaxPath ? kCoursewareRefMaxPath : ref->pathLength;
}

}  // namespace

bool CoursewareRef::Equals(const CoursewareRef* a, const CoursewareRef* b) {
  if (a == b) return true;
  if (!a || !b) return false;
  // Two equal stored lengths above 91 are still compared only on their first 91 characters,
  // through SamePath.
  return a->kind == b->kind && a->pathLength == b->pathLength && SamePath(a, b);
}

bool CoursewareRef::SamePath(const CoursewareRef* a, const CoursewareRef* b) {
  if (a == b) return true;
  if (!a || !b) return false;
  const int n = UsableLength(a);
  if (UsableLength(b) != n) return false;
  for (int i = 0; i < n; ++i) {
    if (a->path[i] != b->path[i]) return false;
  }
  return true;
}

void CoursewareRef::CopyTo(const CoursewareRef* source, CoursewareRef* destination) {
  if (!source || !destination || source == destination) return;
  int n = UsableLength(source);
  destination->kind = source->kind;
  // The copy stores the capped length. A source that claims 120 characters gives a 91-character
  // destination with its terminator at path[91]; savedExtension is left as the destination had it.
  destination->pathLength = static_cast<std::uint8_t>(n);
  destination->zero = 0;
  for (int i = 0; i < n; ++i) destination->path[i] = source->path[i];
  destination->path[n] = 0;
}

void CoursewareRef::SwapExtension(CoursewareRef* ref, const char16_t* letters) {
  if (!ref || ref->kind != 1) return;
  int n = UsableLength(ref);
  // A path of fewer than three characters has no extension to swap.
  if (n < 3) return;
  // The extension is simply the last three usable characters: for a 10-character path these are
  // characters 7 to 9. No dot is looked for.
  char16_t* extension = ref->path + n - 3;
  if (letters) {
    // A second swap keeps the characters of the first.
    bool keep = ref->savedExtension[0] == 0;
    for (int i = 0; i < 3; ++i) {
      if (keep) ref->savedExtension[i] = extension[i];
      extension[i] = letters[i];
    }
  } else if (ref->savedExtension[0] != 0) {
    // Only what a swap kept is put back.
    for (int i = 0; i < 3; ++i) {
      extension[i] = ref->savedExtension[i];
      ref->savedExtension[i] = 0;
    }
  }
}

std::string CoursewareRef::FilePath(const CoursewareRef* ref) {
  std::string path;
  // A path that cannot be converted gives an empty string, which is the "names no file" result
  // that callers test for.
  if (!ref || !PathFromUtf16(std::u16string_view(ref->path, static_cast<std::size_t>(UsableLength(ref))), &path))
    return {};
  return path;
}

bool CoursewareRef::FromPath(const std::string& path, CoursewareRef* ref) {
  *ref = CoursewareRef{};
  std::u16string wide;
  // The limit counts UTF-16 units, not the bytes of the system path.
  if (!PathToUtf16(path, &wide) || wide.empty() || wide.size() > static_cast<std::size_t>(kCoursewareRefMaxPath))
    return false;
  ref->kind = 1;
  ref->pathLength = static_cast<std::uint8_t>(wide.size());
  for (std::size_t i = 0; i < wide.size(); ++i) ref->path[i] = wide[i];
  return true;
}

}  // namespace lrx
