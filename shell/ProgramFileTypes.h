#pragma once
// The program's two file types, courseware files (".lrx") and packages
// (".lrp"), registered with the desktop on every start so that opening such
// a file there starts the program with its path; with them the desktop's
// name, comment and keywords of the program, in English and Simplified
// Chinese, and the other programs of the package.
#include "platform/FileTypes.h"

namespace lrx {

struct Profile;

// The registration of the program the profile describes.
FileTypeRegistration FileTypeRegistrationFor(const Profile& profile);

// Hands the current program's registration to the platform. Failures are
// not reported; the program runs on.
void RegisterFileTypes();

}  // namespace lrx
