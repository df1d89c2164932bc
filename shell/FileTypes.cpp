/*
 * Builds the platform's file-type registration. Program and display names come from the current
 * profile, and one record is added per table row with its four texts converted to UTF-8.
 * RegisterFileTypes hands the result on only when a platform exists.
 */
#include "shell/FileTypes.h"

#include "modes/Profile.h"
#include "platform/Platform.h"
#include "shell/ShellUtf8.h"

namespace lrx {

namespace {

// One table row: the extension with its dot, then the program id, description and content type.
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
  r.programName = profile.name;
  r.displayName = profile.desktopName;
  for (const FileTypeText& t : kFileTypes) {
    r.records.push_back({ShellUtf16ToUtf8(t.extension), ShellUtf16ToUtf8(t.progId),
                         ShellUtf16ToUtf8(t.description), ShellUtf16ToUtf8(t.contentType)});
  }
  return r;
}

void RegisterFileTypes() {
  if (HasPlatform()) Sys().RegisterFileTypes(FileTypeRegistrationFor(CurrentProfile()));
}

}  // namespace lrx
