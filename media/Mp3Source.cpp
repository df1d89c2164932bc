/*
 * Decodes an MP3 file with libmad into interleaved 16-bit little-endian stereo PCM. Open finds
 * where the audio data ends, decodes the first frame and takes a fixed frame size and duration
 * from it, so seeking and duration assume a constant bit rate. FillInput feeds the stream with
 * preads at readPosition_, DecodeFrame decodes one frame into the synth, ReadPcm converts it, and
 * Read gathers pieces up to the end limit. The decoder state lives in one heap block, and Open,
 * Read and SeekMs return 0 when its allocation failed.
 */
#include "media/Mp3Source.h"

#include <unistd.h>

#include <cstring>
#include <new>

#include "engine/LittleEndian.h"

namespace lrx {

namespace {
// libmad needs this many zero bytes behind the last frame to decode it.
constexpr std::uint32_t kGuardBytes = 8;  // MAD_BUFFER_GUARD
// Marker written in front of a courseware appended to an MP3 file.
constexpr char kTrailerMagic[11] = {'W', 'Y', 'N', '_', 'L', 'R', 'X', '_', 'K', 'J', '\0'};
}  // namespace

struct Mp3Source::DecoderBlock {
  mad_stream stream;
  mad_frame frame;
  mad_synth synth;
  mad_timer_t timer;
  unsigned char input[kInputBytes + 2 * kGuardBytes];
};

Mp3Source::Mp3Source() {
  block_ = new (std::nothrow) DecoderBlock;
  if (block_) std::memset(static_cast<void*>(block_), 0, sizeof(DecoderBlock));
}

Mp3Source::~Mp3Source() {
  FinishDecoder();
  delete block_;
}

mad_stream* Mp3Source::Stream() { return &block_->stream; }

void Mp3Source::StartDecoder() {
  mad_stream_init(&block_->stream);
  mad_frame_init(&block_->frame);
  mad_synth_init(&block_->synth);
  block_->timer = mad_timer_zero;
  decoderStarted_ = true;
  guardGiven_ = false;
}

void Mp3Source::FinishDecoder() {
  if (!block_ || !decoderStarted_) return;
  mad_frame_finish(&block_->frame);
  mad_stream_finish(&block_->stream);
  decoderStarted_ = false;
}

// libmad samples carry 28 fraction bits; shifting by 13 keeps 15, so MAD_F_ONE / 2 (0x08000000)
// becomes 16384.
std::int16_t Mp3Source::ToSample16(mad_fixed_t s) {
  if (s >= MAD_F_ONE) return 32767;
  if (s <= -MAD_F_ONE) return -32767;
  return static_cast<std::int16_t>(s >> 13);
}

void Mp3Source::FindDataEnd() {
  std::int64_t size = ::lseek(file, 0, SEEK_END);
  if (size < 0) size = 0;
  if (size > 0xFFFFFFFFll) size = 0xFFFFFFFFll;
  dataEnd = static_cast<std::uint32_t>(size);
  // A courseware appended to the audio: the last 4 bytes give its offset C,
  // with the 11-byte marker right before C.
  if (size <= 15) return;
  std::uint8_t tail[4];
  if (::pread(file, tail, 4, size - 4) != 4) return;
  std::uint32_t c = LoadU32(tail);
  // C must leave room for the marker before it and lie below size - 15, so the marker and the
  // offset word stay inside the file.
  if (c < 11 || static_cast<std::int64_t>(c) >= size - 15) return;
  char magic[11];
  if (::pread(file, magic, 11, c - 11) != 11) return;
  if (std::memcmp(magic, kTrailerMagic, 11) != 0) return;
  dataEnd = c - 11;
}

int Mp3Source::Open() {
  if (!block_) return 0;
  frames = 0;
  endOfInput = 0;
  sampleIndex = 0;
  FindDataEnd();
  readPosition_ = 0;
  FinishDecoder();
  StartDecoder();
  if (DecodeFrame() != 1) return 0;
  const mad_header& h = block_->frame.header;
  const unsigned padding = (h.flags & MAD_FLAG_PADDING) ? 1 : 0;
  const unsigned long bitrate = h.bitrate;
  const unsigned samplerate = h.samplerate;
  if (samplerate == 0) return 0;
  unsigned long bytes;
  if (h.layer == MAD_LAYER_I) {
    bytes = (12 * bitrate / samplerate + padding) * 4;
  } else if (h.layer == MAD_LAYER_III && (h.flags & MAD_FLAG_LSF_EXT)) {
    bytes = 72 * bitrate / samplerate + padding;
  } else {
    bytes = 144 * bitrate / samplerate + padding;
  }
  frameBytes = static_cast<std::uint16_t>(bytes);
  // The timer holds only the first frame's duration here: about 26 ms for 1152 samples at 44100
  // Hz.
  frameMs = static_cast<std::uint16_t>(mad_timer_count(block_->timer, MAD_UNITS_MILLISECONDS));
  // A stream the constant-bit-rate arithmetic cannot work with.
  if (frameBytes == 0 || frameMs == 0) return 0;
  // The output is stereo even for mono streams, because ReadPcm copies the one channel into both.
  channels = 2;
  bitsPerSample = 16;
  rate = samplerate;
  return 1;
}

int Mp3Source::FillInput() {
  mad_stream& s = block_->stream;
  // A refill happens only before the first buffer or after the decoder reports it ran out of
  // bytes.
  if (s.buffer && s.error != MAD_ERROR_BUFLEN) return 1;
  std::uint32_t kept = 0;
  if (s.next_frame) {
    kept = static_cast<std::uint32_t>(s.bufend - s.next_frame);
    if (kept > kInputBytes) kept = kInputBytes;
    // The unconsumed tail from next_frame moves to the front so a partial frame is completed by
    // the next read.
    std::memmove(block_->input, s.next_frame, kept);
  }
  std::uint32_t want = kInputBytes - kept;
  std::uint32_t left = dataEnd > readPosition_ ? dataEnd - readPosition_ : 0;
  if (want > left) want = left;
  std::size_t got = 0;
  if (want > 0) {
    ssize_t r = ::pread(file, block_->input + kept, want, readPosition_);
    got = r > 0 ? static_cast<std::size_t>(r) : 0;
  }
  readPosition_ += static_cast<std::uint32_t>(got);
  if (got == 0) {
    // The data has ended. The decoder needs guard bytes behind the last
    // frame; give them once when the last read filled the whole buffer.
    if (guardGiven_ || kept == 0) {
      endOfInput = 1;
      return 0;
    }
    std::memset(block_->input + kept, 0, kGuardBytes);
    guardGiven_ = true;
    mad_stream_buffer(&s, block_->input, kept + kGuardBytes);
    s.error = MAD_ERROR_NONE;
    return 1;
  }
  std::uint32_t total = kept + static_cast<std::uint32_t>(got);
  // A short read means the data ended, so the guard is appended now and the next empty read ends
  // the input.
  if (got < kInputBytes - kept) {
    std::memset(block_->input + total, 0, kGuardBytes);
    total += kGuardBytes;
    guardGiven_ = true;
  }
  mad_stream_buffer(&s, block_->input, total);
  s.error = MAD_ERROR_NONE;
  return 1;
}

int Mp3Source::DecodeHeaderAndFrame() { return mad_frame_decode(&block_->frame, &block_->stream); }

int Mp3Source::DecodeFrame() {
  sampleIndex = 0;
  // On every way out without a new frame the old one counts as used up, so
  // that it is never delivered twice.
  if (static_cast<std::uint64_t>(frames) * frameMs >= endLimit || FillInput() == 0) {
    block_->synth.pcm.length = 0;
    return 0;
  }
  for (;;) {
    if (DecodeHeaderAndFrame() == 0) break;
    mad_stream& s = block_->stream;
    // Recoverable errors such as lost sync loop back to decode again, because FillInput returns at
    // once unless the stream reported BUFLEN.
    if (!MAD_RECOVERABLE(s.error) && s.error != MAD_ERROR_BUFLEN) {
      // The decoder cannot go on: the audio ends here.
      endOfInput = 1;
      block_->synth.pcm.length = 0;
      return 0;
    }
    if (FillInput() == 0) {
      block_->synth.pcm.length = 0;
      return 0;
    }
  }
  mad_timer_add(&block_->timer, block_->frame.header.duration);
  mad_synth_frame(&block_->synth, &block_->frame);
  frames += 1;
  return 1;
}

std::uint32_t Mp3Source::ReadPcm(std::uint8_t* destination, std::uint32_t maxBytes) {
  const mad_pcm& pcm = block_->synth.pcm;
  if (pcm.length == 0 || pcm.length <= sampleIndex) {
    if (DecodeFrame() == 0) return 0;
    if (pcm.length == 0) return 0;
  }
  std::uint32_t n = pcm.length - sampleIndex;
  // Each sample pair takes 4 bytes (left, then right, low byte first).
  if (n > maxBytes / 4) n = maxBytes / 4;
  const bool mono = block_->frame.header.mode == MAD_MODE_SINGLE_CHANNEL || pcm.channels < 2;
  std::uint8_t* out = destination;
  for (std::uint32_t i = 0; i < n; ++i) {
    std::int16_t left = ToSample16(pcm.samples[0][sampleIndex]);
    std::int16_t right = mono ? left : ToSample16(pcm.samples[1][sampleIndex]);
    out[0] = static_cast<std::uint8_t>(left & 0xFF);
    out[1] = static_cast<std::uint8_t>((left >> 8) & 0xFF);
    out[2] = static_cast<std::uint8_t>(right & 0xFF);
    out[3] = static_cast<std::uint8_t>((right >> 8) & 0xFF);
    out += 4;
    ++sampleIndex;
  }
  return n * 4;
}

std::uint32_t Mp3Source::Read(std::uint8_t* destination, std::uint32_t* startMs, std::uint32_t* endMs) {
  if (endOfInput) return 0;
  if (!block_ || !decoderStarted_) return 0;
  std::uint32_t t = frames * frameMs;
  *startMs = *endMs = t;
  // The frame in which the end limit falls is delivered whole.
  const mad_pcm& pcm = block_->synth.pcm;
  if (t >= endLimit && (pcm.length == 0 || pcm.length <= sampleIndex)) return 0;
  std::uint32_t done = 0;
  while (done < kAudioPieceBytes) {
    std::uint32_t got = ReadPcm(destination + done, kAudioPieceBytes - done);
    if (got == 0) break;
    done += got;
  }
  *endMs = frames * frameMs;
  return done;
}

std::uint32_t Mp3Source::SeekMs(std::uint32_t ms) {
  if (!block_ || frameMs == 0) return 0;
  endOfInput = 0;
  FinishDecoder();
  StartDecoder();
  // Example: ms = 1000 with frameMs = 26 gives frame 38, file offset 38 * 417 = 15846 and a
  // returned time of 988.
  std::uint32_t index = ms / frameMs;
  frames = index;
  mad_timer_set(&block_->timer, 0, static_cast<unsigned long>(index) * frameMs, 1000);
  std::uint64_t offset = static_cast<std::uint64_t>(index) * frameBytes;
  readPosition_ = offset > dataEnd ? dataEnd : static_cast<std::uint32_t>(offset);
  // This primes the first frame at the new position so that Read continues from there.
  DecodeFrame();
  return index * frameMs;
}

std::uint32_t Mp3Source::GetDurationMs(std::uint32_t bytes) {
  if (bytes == 0) bytes = dataEnd;
  if (frameBytes == 0) return 0;
  // Example: 417000 bytes with 417-byte, 26 ms frames gives 1000 frames, that is 26000 ms. Partial
  // frames are dropped.
  return (bytes / frameBytes) * frameMs;
}

}  // namespace lrx
