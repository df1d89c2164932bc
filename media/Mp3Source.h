#pragma once
// MP3 audio decoded frame by frame with libmad into 16-bit stereo. Times and
// offsets are derived from the first frame as for a constant bit rate
// stream. When the file is a courseware appended to its MP3 audio, the audio
// ends where the courseware's trailer begins.
#include <mad.h>

#include <cstdint>

#include "media/AudioSource.h"

namespace lrx {

class Mp3Source : public AudioSource {
 public:
  Mp3Source();
  ~Mp3Source() override;

  std::uint32_t GetDurationMs(std::uint32_t bytes) override;
  int Open() override;
  std::uint32_t Read(std::uint8_t* destination, std::uint32_t* startMs, std::uint32_t* endMs) override;
  std::uint32_t SeekMs(std::uint32_t ms) override;

  // Whether the decoder block could be allocated.
  bool HasDecoder() const { return block_ != nullptr; }

  std::uint16_t frameBytes = 0;
  std::uint16_t frameMs = 0;
  std::uint32_t frames = 0;
  std::uint32_t endOfInput = 0;
  std::uint16_t sampleIndex = 0;
  // File offset where the audio data ends: the file size, or the start of
  // an appended courseware's trailer.
  std::uint32_t dataEnd = 0;

  static constexpr std::uint32_t kInputBytes = 4096;

  // One decoded sample (28 fraction bits) as a 16-bit sample.
  static std::int16_t ToSample16(mad_fixed_t s);

 protected:
  // One call of the decoder on the current input; 0 success, -1 failure
  // with the stream's error set.
  virtual int DecodeHeaderAndFrame();
  mad_stream* Stream();

 private:
  struct DecoderBlock;

  int FillInput();
  int DecodeFrame();
  std::uint32_t ReadPcm(std::uint8_t* destination, std::uint32_t maxBytes);
  void StartDecoder();
  void FinishDecoder();
  void FindDataEnd();

  DecoderBlock* block_ = nullptr;
  bool decoderStarted_ = false;
  // Offset of the next byte to read from the file.
  std::uint32_t readPosition_ = 0;
  // Guard bytes behind the last byte of the data were handed to the decoder.
  bool guardGiven_ = false;
};

}  // namespace lrx
