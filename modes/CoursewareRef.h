#pragma once
// Reference to a courseware as "lrx.cfg" stores it (188 bytes).
#include <cstdint>
#include <string>

namespace lrx {

struct CoursewareRef {
  std::uint8_t kind = 0;        // 0 empty, 1 plain file (audio in the sibling .mp3), 2 appended to an MP3
  std::uint8_t pathLength = 0;  // characters, without the terminator
  std::uint16_t zero = 0;
  char16_t path[92] = {};           // NUL-terminated, at most 91 characters
  char16_t savedExtension[3] = {};  // kept by SwapExtension; not stored

  static bool Equals(const CoursewareRef* a, const CoursewareRef* b);
  // The two name the same file: their stored characters (at most 91) are
  // the same, whatever their kinds.
  static bool SamePath(const CoursewareRef* a, const CoursewareRef* b);
  static void CopyTo(const CoursewareRef* source, CoursewareRef* destination);
  static void SwapExtension(CoursewareRef* ref, const char16_t* letters);
  // The file the reference names (its stored characters, at most 91), as the
  // file system knows it; empty when they name no file (PathFromUtf16).
  static std::string FilePath(const CoursewareRef* ref);
  // Makes ref a kind-1 reference to the path, the system's bytes: the one
  // place where a path becomes the reference's UTF-16. False (ref empty) when
  // the path is empty, longer than 91 characters or cannot be kept as a
  // reference (PathToUtf16: it would name another file when used again).
  static bool FromPath(const std::string& path, CoursewareRef* ref);
};

constexpr int kCoursewareRefBytes = 188;
constexpr int kCoursewareRefMaxPath = 91;

}  // namespace lrx
