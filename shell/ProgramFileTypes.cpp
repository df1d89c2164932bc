/*
 * Builds the desktop registration of a profile's program from fixed texts and hands it to the
 * platform. FileTypeRegistrationFor converts every UTF-16 constant to UTF-8, lists each other
 * program among all profiles once, and adds one record per entry of kFileTypes in table order.
 * RegisterFileTypes builds it for the current profile.
 */
#include "shell/ProgramFileTypes.h"

#include <algorithm>

#include "engine/FileIO.h"
#include "modes/Profile.h"
#include "platform/Platform.h"

namespace lrx {

namespace {

// The texts of one file type, each turned into one record with its fields taken in this order.
struct FileTypeText {
  const char16_t* extension;
  const char16_t* progId;
  const char16_t* description;
  const char16_t* contentType;
  const char16_t* descriptionZhCn;
};

// Courseware files, then packages.
constexpr FileTypeText kFileTypes[] = {
    {u".lrx", u"Lrx.Courseware", u"Lrx Courseware File", u"application/lrx", u"课件文件"},
    {u".lrp", u"Lrx.Package", u"Lrx Package File", u"application/lrp", u"课件包"},
};

// What the desktop's menus and search say of either program.
constexpr char16_t kComment[] = u"Courseware player for learning foreign languages";
constexpr char16_t kCommentZhCn[] = u"学习外语的课件播放器";
constexpr char16_t kKeywords[] = u"language;learning;courseware;vocabulary;dictionary;listening;exam;";
constexpr char16_t kKeywordsZhCn[] = u"外语;学习;课件;单词;词典;听力;考试;";

}  // namespace

FileTypeRegistration FileTypeRegistrationFor(const Profile& profile) {
  FileTypeRegistration r;
  r.programName = profile.program;
  r.displayName = profile.desktopName;
  r.displayNameZhCn = profile.desktopNameZhCn;
  r.comment = ToUtf8(kComment);
  r.commentZhCn = ToUtf8(kCommentZhCn);
  r.keywords = ToUtf8(kKeywords);
  r.keywordsZhCn = ToUtf8(kKeywordsZhCn);
  // Several profiles may share a program name, so each other name is kept once: profiles of
  // programs A, A and B, seen from program C, give A and B.
  for (const Profile* other : AllProfiles()) {
    const std::string name = other->program;
    if (name != r.programName &&
        std::find(r.otherPrograms.begin(), r.otherPrograms.end(), name) == r.otherPrograms.end())
      r.otherPrograms.push_back(name);
  }
  for (const FileTypeText& t : kFileTypes) {
    r.records.push_back({ToUtf8(t.extension), ToUtf8(t.progId), ToUtf8(t.description), ToUtf8(t.contentType),
                         ToUtf8(t.descriptionZhCn)});
  }
  return r;
}

void RegisterFileTypes() {
  if (HasPlatform()) Sys().RegisterFileTypes(FileTypeRegistrationFor(CurrentProfile()));
}

}  // namespace lrx
