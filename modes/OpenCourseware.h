#pragma once
// Opening coursewares: by reference, by path, with the move to the library.
#include <chrono>
#include <string>
#include <string_view>

namespace lrx {

struct AppContext;
struct CoursewareRef;

// 0 opened; 1 cannot be opened or read; 2 out of memory; -1..-4 header codes.
// With anyKind 0 the courseware must be of the current mode's kind. The file
// is the one the stored reference names (CoursewareRef::FilePath).
int OpenCourseware(AppContext* app, CoursewareRef* ref, int anyKind);
// As OpenCourseware for a reference made from a path (CoursewareRef::FromPath):
// the file is opened by the path's own bytes.
int OpenCoursewareAt(AppContext* app, CoursewareRef* ref, const std::string& path, int anyKind);
// Opens the courseware or package at the path, the system's bytes (the
// command line); 1 handled, 0 failed (reported).
int OpenPathOrReport(AppContext* app, const std::string& path);
// The same for a path handed over as UTF-16 (a later start's hand-over); one
// that names no file as it stands (PathFromUtf16) fails. length 0: the path
// is NUL-terminated.
int OpenPathOrReport(AppContext* app, const char16_t* path, int length);
// Shows "<file name>\n\n操作失败！" for a courseware that could not be opened
// (a character that names no file is shown as U+FFFD).
void ReportFailedOpening(std::u16string_view path);
// Shows "<name>\n\n操作失败！" (the name cut to what the message holds).
void ReportFailure(std::u16string_view name);

// A kind-1 reference for the path in work, opened with any kind; nothing
// (result 1) while a dialog or message box is up, or when the path does not
// fit a reference.
int OpenCoursewareByPath(AppContext* app, CoursewareRef* work, const std::string& path);
// Moves the courseware (and its companion ".mp3", else ".amr") into the
// library folder without replacing anything there; true with the
// destination reference in work and its path in destination. A courseware
// of that name already in the library is used as it is. The audio is put in
// place before the courseware, and goes back when the courseware cannot move.
bool MoveCoursewareToLibrary(AppContext* app, const std::string& path, CoursewareRef* work, std::string* destination);
// Removes from the library folder of every storage location what moves cut
// short by an earlier run left there (RemoveMoveLeftovers), written before
// this start.
void RemoveCutMoveLeftovers(std::chrono::system_clock::time_point startedAt);
// 1 moved and opened; 0 not moved (then opened where it is) or not opened.
int MoveAndOpenCourseware(AppContext* app, const std::string& path);
// Opens a courseware (".lrx"), a courseware appended to an MP3 file
// (".mp3", opened where it is) or a package (".lrp"): 1 handled (opened; a
// package without a courseware counts, and so does an unpacking the learner
// stopped), 0 refused or failed. A package is unpacked under its progress box
// (RunUnpackingDialog); one the learner stops leaves nothing of it behind.
int OpenCoursewareOrPackage(AppContext* app, const std::string& path);
// True when the path names a package (".lrp", in any case).
bool IsPackagePath(const std::string& path);
// True when opening the path asks nothing first: a courseware file of the
// library, or an MP3 file (which opens where it is), that exists. Its
// opening may still fail and say so.
bool OpensWithoutAsking(AppContext* app, const std::string& path);
// Finds the word's pronunciation (when a word is given) and, with play,
// plays it from the pronunciation audio. 1 done, 0 not found or nothing to play.
int PronounceWord(AppContext* app, const char16_t* word, int length, int play);

}  // namespace lrx
