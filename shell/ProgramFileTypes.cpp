#include "shell/ProgramFileTypes.h"

#include "engine/FileIO.h"
#include "modes/Profile.h"
#include "platform/Platform.h"

namespace lrx {

namespace {

struct FileTypeText {
  const char16_t* extension;
  const char16_t* progId;
  const char16_t* description;
  const char16_t* contentType;
};

// Courseware files, then packages.
constexpr FileTypeText kFileTypes[] = {
    {u".lrx", u"Lrx.Courseware", u"Lrx Courseware File", u"application/lrx"},
    {u".lrp", u"Lrx.Package", u"Lrx Package File", u"application/lrp"},
};

}  // namespace

FileTypeRegistration FileTypeRegistrationFor(const Profile& profile) {
  FileTypeRegistration r;
  r.programName = profile.program;
  r.displayName = profile.desktopName;
  for (const FileTypeText& t : kFileTypes) {
    r.records.push_back({ToUtf8(t.extension), ToUtf8(t.progId), ToUtf8(t.description), ToUtf8(t.contentType)});
  }
  return r;
}

void RegisterFileTypes() {
  if (HasPlatform()) Sys().RegisterFileTypes(FileTypeRegistrationFor(CurrentProfile()));
}

}  // namespace lrx
