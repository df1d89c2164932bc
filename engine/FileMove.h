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
// either). Across file systems the bytes are copied to a new temporary name
// in the destination folder first, then linked into place and the source
// removed. Symbolic links are not followed at either end.
int MoveFileNoReplace(const std::string& from, const std::string& to);

// Removes from the folder the temporary files of moves across file systems
// that were cut short (".lrx-move-" and eight hex digits): only regular
// files of this user last written before the time given, never anything
// through a symbolic link. The number removed.
int RemoveMoveLeftovers(const std::string& folder, std::chrono::system_clock::time_point before);

}  // namespace lrx
