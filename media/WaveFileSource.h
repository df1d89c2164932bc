/*
 * Declares the WAVE source, which keeps the RIFF header and the fmt and data chunk headers exactly
 * as Open read them. It also holds dataStart, the file offset of the first data byte, and
 * consumed, the data bytes read so far.
 */
#pragma once
// PCM read from a RIFF/WAVE file (the learner's recording).
#include <cstdint>

#include "media/AudioSource.h"

namespace lrx {

class WaveFileSource : public AudioSource {
 public:
  std::uint32_t GetDurationMs(std::uint32_t bytes) override;
  int Open() override;
  std::uint32_t Read(std::uint8_t* destination, std::uint32_t* startMs, std::uint32_t* endMs) override;
  std::uint32_t SeekMs(std::uint32_t ms) override;

  std::uint8_t riffHeader[12] = {};
  std::uint8_t formatChunk[24] = {};
  std::uint8_t dataChunk[8] = {};
  std::uint32_t dataStart = 0;
  std::uint32_t consumed = 0;

  std::uint32_t DataSize() const;
  std::uint32_t AvgBytesPerSec() const;

 private:
  int ReadRiffHeader();
  int ReadFormatChunk();
  int FindDataChunk();
};

}  // namespace lrx
