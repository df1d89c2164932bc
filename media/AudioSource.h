#pragma once
// A source of PCM audio read from a file in pieces of at most 1024 bytes,
// each with the source time in milliseconds before and after it.
#include <cstdint>
#include <string>
#include <string_view>

#include "engine/FileIO.h"

namespace lrx {

constexpr std::uint32_t kNoEndLimit = 0xFFFFFFFF;
constexpr std::uint32_t kAudioPieceBytes = 1024;

class AudioSource {
 public:
  AudioSource() = default;
  AudioSource(const AudioSource&) = delete;
  AudioSource& operator=(const AudioSource&) = delete;
  // Closes the file when one is open.
  virtual ~AudioSource();

  // Duration in ms of a byte count of the source's data; 0 means the whole source.
  virtual std::uint32_t GetDurationMs(std::uint32_t bytes) = 0;
  // The file is open: read its headers and get ready to read from the start.
  // 1 success, 0 failure.
  virtual int Open() = 0;
  // At most 1024 bytes of PCM into destination; 0 when nothing is left.
  virtual std::uint32_t Read(std::uint8_t* destination, std::uint32_t* startMs, std::uint32_t* endMs) = 0;
  // Continues reading at that time; returns the time reached.
  virtual std::uint32_t SeekMs(std::uint32_t ms) = 0;

  // Opens the file (UTF-16 path; one that names no file, PathFromUtf16, fails),
  // then Open; 1 success, 0 failure (the file is closed again). Only a
  // regular file is opened (OpenRegularFile).
  int OpenFile(std::u16string_view path);
  // The same for a path already in the file system's encoding.
  int OpenFileUtf8(const std::string& path);
  void CloseFile();

  std::uint32_t endLimit = kNoEndLimit;
  FileHandle file = kInvalidFile;
  std::uint16_t channels = 0;
  std::uint16_t bitsPerSample = 0;
  std::uint32_t rate = 0;
};

// (bytes x 1000.0) / bytesPerSecond, truncated; 0 for a rate of 0; INT_MAX
// for a time beyond an int.
int BytesToMilliseconds(std::uint32_t bytes, std::uint32_t bytesPerSecond);

// Reads until n bytes or the end; a failed read counts as the end.
std::size_t ReadFully(FileHandle file, void* buffer, std::size_t n);

}  // namespace lrx
