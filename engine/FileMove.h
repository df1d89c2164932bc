#pragma once
// Moving a file without ever replacing one at the destination.
#include <chrono>
#include <string>

namespace lrx {

enum MoveResult : int {
  kMoved = 0,
  kMoveTargetExists = 1,  // nothing moved; the file at the destination is untouched
  kMoveFailed = 2,        // nothing moved
};

// Renames from to to, never replacing an existing file (not through a race
// either). Across file systems (or where a file system can neither rename
// without replacing nor link) the bytes are copied to a new temporary name
// in the destination folder first, then named (NameWithoutReplacing) and the
// source removed. Symbolic links are not followed at either end.
int MoveFileNoReplace(const std::string& from, const std::string& to);

// Creates a new temporary file in the open folder dir for a move or an
// unpacking: ".lrx-move-" and eight hex digits, with O_EXCL and the mode
// given. Its descriptor, its name in *name; -1 when none could be made.
int CreateMoveTemp(int dir, unsigned mode, std::string* name);

// Gives the file temp of the open folder dir the name `name` without ever
// replacing a file: a rename that refuses to replace; where the file system
// has none, a hard link; where it has neither (some card file systems), a
// copy created with O_EXCL. kMoved: the file has its name and temp is gone.
// Otherwise temp is left as it was; kMoveTargetExists: a file has the name.
int NameWithoutReplacing(int dir, const std::string& temp, const std::string& name);

// Test hook: the file systems are taken to refuse no-replace renames and/or
// hard links, as some card file systems do.
void SetNamingRefusals(bool renames, bool links);

// Removes from the folder the temporary files of moves across file systems
// that were cut short (".lrx-move-" and eight hex digits): only regular
// files of this user last written before the time given, never anything
// through a symbolic link. The number removed.
int RemoveMoveLeftovers(const std::string& folder, std::chrono::system_clock::time_point before);

}  // namespace lrx
