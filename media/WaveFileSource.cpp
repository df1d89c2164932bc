/*
 * Reads a RIFF/WAVE file as an audio source. Open checks the headers, finds the data chunk and
 * takes the channels, rate and sample size from the fmt chunk. Read and SeekMs then work on
 * consumed, the data bytes read so far, which keeps the file offset at dataStart plus consumed.
 * Times come from byte counts through the format's average byte rate.
 */
#include "media/WaveFileSource.h"

#include <unistd.h>

#include <cstring>

#include "engine/LittleEndian.h"

namespace lrx {

std::uint32_t WaveFileSource::DataSize() const { return LoadU32(dataChunk + 4); }
std::uint32_t WaveFileSource::AvgBytesPerSec() const { return LoadU32(formatChunk + 16); }

int WaveFileSource::ReadRiffHeader() {
  if (ReadFully(file, riffHeader, 12) != 12) return 0;
  return std::memcmp(riffHeader, "RIFF", 4) == 0 && std::memcmp(riffHeader + 8, "WAVE", 4) == 0;
}

int WaveFileSource::ReadFormatChunk() {
  if (ReadFully(file, formatChunk, 24) != 24) return 0;
  return std::memcmp(formatChunk, "fmt ", 4) == 0;
}

// The data chunk header is first looked for at offset 36, right after the 24 bytes read so far.
// When it is not there, the file is scanned from 36 byte by byte for "data". A recording from
// BuildRecordingHeader has an 18-byte fmt chunk, so the eight bytes at 36 begin with its two extra
// bytes, and the scan then finds "data" at 38.
int WaveFileSource::FindDataChunk() {
  if (ReadFully(file, dataChunk, 8) != 8) return 0;
  if (std::memcmp(dataChunk, "data", 4) == 0) return 1;
  if (::lseek(file, 36, SEEK_SET) != 36) return 0;
  for (;;) {
    std::uint8_t b = 0;
    if (ReadFully(file, &b, 1) != 1) return 0;
    if (b != 'd') continue;
    dataChunk[0] = b;
    if (ReadFully(file, dataChunk + 1, 7) != 7) return 0;
    if (std::memcmp(dataChunk, "data", 4) == 0) return 1;
  }
}

int WaveFileSource::Open() {
  if (::lseek(file, 0, SEEK_SET) != 0) return 0;
  if (!ReadRiffHeader() || !ReadFormatChunk() || !FindDataChunk()) return 0;
  off_t pos = ::lseek(file, 0, SEEK_CUR);
  if (pos < 0) return 0;
  dataStart = static_cast<std::uint32_t>(pos);
  consumed = 0;
  channels = LoadU16(formatChunk + 10);
  rate = LoadU32(formatChunk + 12);
  bitsPerSample = LoadU16(formatChunk + 22);
  return 1;
}

std::uint32_t WaveFileSource::GetDurationMs(std::uint32_t bytes) {
  return static_cast<std::uint32_t>(BytesToMilliseconds(bytes ? bytes : DataSize(), AvgBytesPerSec()));
}

// A piece is at most kAudioPieceBytes and never runs past the data's end. The result is 0 at the
// end of the data, or once the piece's start time reaches endLimit; in that case both times are
// set to the current time.
std::uint32_t WaveFileSource::Read(std::uint8_t* destination, std::uint32_t* startMs, std::uint32_t* endMs) {
  const std::uint32_t size = DataSize();
  std::uint32_t n = kAudioPieceBytes;
  std::uint32_t left = size > consumed ? size - consumed : 0;
  if (left < n) n = left;
  std::uint32_t t = static_cast<std::uint32_t>(BytesToMilliseconds(consumed, AvgBytesPerSec()));
  *startMs = *endMs = t;
  if (t >= endLimit) return 0;
  std::uint32_t got = n ? static_cast<std::uint32_t>(ReadFully(file, destination, n)) : 0;
  consumed += got;
  *endMs = static_cast<std::uint32_t>(BytesToMilliseconds(consumed, AvgBytesPerSec()));
  return got;
}

std::uint32_t WaveFileSource::SeekMs(std::uint32_t ms) {
  const std::uint32_t size = DataSize();
  // For example, 1500 ms at 8000 bytes a second is 12000 bytes into the data.
  double c = static_cast<double>(ms) * AvgBytesPerSec() * 0.001;
  if (c > size) {
    // Beyond the end: stay at the end, so that the next read reports it.
    consumed = size;
    ::lseek(file, static_cast<off_t>(dataStart) + size, SEEK_SET);
    return GetDurationMs(0);
  }
  consumed = static_cast<std::uint32_t>(c);
  ::lseek(file, static_cast<off_t>(dataStart) + consumed, SEEK_SET);
  return ms;
}

}  // namespace lrx
