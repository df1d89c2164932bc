#pragma once
// Small file, clock and text helpers shared by the whole program.
#include <cstddef>
#include <cstdint>
#include <string>

namespace lrx {

// A POSIX file descriptor; kInvalidFile when no file is open.
using FileHandle = int;
constexpr FileHandle kInvalidFile = -1;

// Number of bytes written (0 when the write fails).
std::size_t WriteBytes(FileHandle h, const void* data, std::size_t n);
// Number of bytes read (0 when the read fails).
std::size_t ReadBytes(FileHandle h, void* buffer, std::size_t n);
// Absolute seek; returns the new position or -1.
std::int64_t SeekFile(FileHandle h, std::int64_t offset);
std::int64_t FileSizeOf(FileHandle h);
void CloseFile(FileHandle h);

// UTF-16 <-> UTF-8 at the boundary to the file system and the platform.
std::string ToUtf8(std::u16string_view text);
std::u16string FromUtf8(std::string_view text);

// UTC minutes since 1601-01-01, truncated to 32 bits.
std::uint32_t GetClockMinutes();
// Seeds the C random generator from the clock.
void SeedRandomFromClock();

}  // namespace lrx
