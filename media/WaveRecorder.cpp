/*
 * Records 8 kHz mono 8-bit PCM from the wave input device into a WAVE file. Start writes a zeroed
 * header, queues every buffer and starts the device. Each filled buffer comes through
 * HeaderFromMessage to OnBufferFilled, which appends its bytes to the file and queues it again
 * while recording lasts. Stop, or the last returned buffer after recording ends, leads to Finish,
 * which writes the real header from the file's length and closes.
 */
#include "media/WaveRecorder.h"

#include <fcntl.h>
#include <unistd.h>

#include <cstring>
#include <new>

#include "platform/Messages.h"
#include "platform/Platform.h"

namespace lrx {

namespace {
void PutU32(std::uint8_t* p, std::uint32_t v) {
  p[0] = v & 0xFF;
  p[1] = (v >> 8) & 0xFF;
  p[2] = (v >> 16) & 0xFF;
  p[3] = (v >> 24) & 0xFF;
}
void PutU16(std::uint8_t* p, std::uint16_t v) {
  p[0] = v & 0xFF;
  p[1] = (v >> 8) & 0xFF;
}
// pwrite leaves the file offset alone, so the samples appended with write stay in place. Short
// writes are continued, and a write of 0 or an error gives false.
bool WriteAt(FileHandle f, const std::uint8_t* data, std::size_t n, off_t offset) {
  std::size_t done = 0;
  while (done < n) {
    ssize_t r = ::pwrite(f, data + done, n - done, offset + static_cast<off_t>(done));
    if (r <= 0) return false;
    done += static_cast<std::size_t>(r);
  }
  return true;
}
}  // namespace

// Fills 46 bytes: RIFF, an 18-byte fmt chunk ending in an extra size of 0, and the data chunk
// header. For a file of 8046 bytes the RIFF size is 8038 and the data size 8000, one second at
// 8000 bytes a second.
void BuildRecordingHeader(std::uint32_t fileLength, std::uint8_t out[kRecordingHeaderBytes]) {
  std::memcpy(out, "RIFF", 4);
  PutU32(out + 4, fileLength - 8);
  std::memcpy(out + 8, "WAVE", 4);
  std::memcpy(out + 12, "fmt ", 4);
  PutU32(out + 16, 18);
  PutU16(out + 20, 1);
  PutU16(out + 22, 1);
  PutU32(out + 24, 8000);
  PutU32(out + 28, 8000);
  PutU16(out + 32, 1);
  PutU16(out + 34, 8);
  PutU16(out + 36, 0);
  std::memcpy(out + 38, "data", 4);
  PutU32(out + 42, fileLength - kRecordingHeaderBytes);
}

// The byte rate is set from the start, so GetRecordedMs has it before any Start.
WaveRecorder::WaveRecorder() { format.avgBytesPerSec = 8000; }

WaveRecorder::~WaveRecorder() {
  Close();
  delete[] buffers_;
}

// Returns 0 when recording has begun, 1 with no input device, 2 without buffers, 3 when the file
// cannot be created, 4 when the device cannot be opened and 6 when it will not start.
int WaveRecorder::Start(const std::string& path) {
  Close();
  AudioDevices* devices = HasPlatform() ? Sys().Audio() : nullptr;
  if (!devices || devices->WaveInDeviceCount() == 0) return 1;
  if (!buffers_) buffers_ = new (std::nothrow) Buffer[kRecorderBuffers];
  if (!buffers_) return 2;
  format.formatTag = WAVE_FORMAT_PCM;
  format.channels = 1;
  format.samplesPerSec = 8000;
  format.avgBytesPerSec = 8000;
  format.blockAlign = 1;
  format.bitsPerSample = 8;
  format.extraSize = 0;
  dataBytes = 0;
  // A new file every time; a link put in its place is removed, never followed.
  ::unlink(path.c_str());
  int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_NOFOLLOW | O_CLOEXEC, 0600);
  if (fd < 0) {
    file = kInvalidFile;
    return 3;
  }
  file = fd;
  device_ = devices->OpenWaveIn(format);
  if (!device_) {
    Close();
    return 4;
  }
  // A zeroed header holds the place of the real one that Finish writes. The offset is then moved
  // past it, so the samples written with write follow it.
  std::uint8_t placeholder[kRecordingHeaderBytes] = {};
  WriteAt(file, placeholder, sizeof placeholder, 0);
  ::lseek(file, kRecordingHeaderBytes, SEEK_SET);
  for (int i = 0; i < kRecorderBuffers; ++i) {
    Buffer& b = buffers_[i];
    b.header = WaveHeader{};
    b.header.data = b.data;
    b.header.bufferLength = kRecorderBufferBytes;
    device_->AddBuffer(&b.header);
  }
  if (!device_->Start()) {
    Close();
    return 6;
  }
  recording = 1;
  return 0;
}

// A message is the recorder's own when wParam is the device's token. lParam is then the index of
// the filled buffer, checked against kRecorderBuffers.
WaveHeader* WaveRecorder::HeaderFromMessage(std::uint32_t message, std::uintptr_t wParam, std::intptr_t lParam,
                                            bool* isOwn) const {
  *isOwn = device_ && device_->Token() == wParam;
  if (!*isOwn || message != MM_WIM_DATA || !buffers_) return nullptr;
  if (lParam < 0 || lParam >= kRecorderBuffers) return nullptr;
  return &buffers_[lParam].header;
}

void WaveRecorder::OnBufferFilled(WaveHeader* header) {
  if (!header) {
    Finish(0);
    return;
  }
  if (file != kInvalidFile) {
    std::uint32_t n = header->bytesRecorded;
    if (n > kRecorderBufferBytes) n = kRecorderBufferBytes;
    ssize_t written = n ? ::write(file, header->data, n) : 0;
    if (written > 0) {
      dataBytes += static_cast<std::uint32_t>(written);
      // Each write posts the recorded time so far.
      if (HasPlatform()) Sys().PostMessage(Message{WM_AUDIO_NOTIFY, AUDIO_NOTIFY_RECORDING, GetRecordedMs()});
    }
  }
  // A cleared count marks the buffer as drained, which Finish checks before it writes the header.
  header->bytesRecorded = 0;
  if (recording) {
    if (device_) device_->AddBuffer(header);
  } else {
    // Recording has stopped: each returned buffer tries to finish, which succeeds once no buffer
    // still holds data.
    Finish(0);
  }
}

void WaveRecorder::Stop() {
  recording = 0;
  if (device_) {
    device_->Stop();
    // Forced, so buffers still holding data do not hold up the header.
    Finish(1);
  }
}

int WaveRecorder::Finish(int forced) {
  if (!device_) {
    Close();
    return 1;
  }
  for (int i = 0; i < kRecorderBuffers; ++i)
    if (buffers_ && buffers_[i].header.bytesRecorded > 0 && !forced) return 0;
  if (file != kInvalidFile) {
    // The length comes from the file's end and is never less than the header, so the data size
    // cannot go below 0. For example, 46 + 4000 bytes give a data size of 4000.
    off_t end = ::lseek(file, 0, SEEK_END);
    std::uint32_t length =
        end < static_cast<off_t>(kRecordingHeaderBytes) ? kRecordingHeaderBytes : static_cast<std::uint32_t>(end);
    std::uint8_t header[kRecordingHeaderBytes];
    BuildRecordingHeader(length, header);
    WriteAt(file, header, sizeof header, 0);
    // dataBytes now matches the data in the file, so GetRecordedMs still reports it after Close.
    dataBytes = length - kRecordingHeaderBytes;
  }
  Close();
  return 1;
}

void WaveRecorder::Close() {
  if (file != kInvalidFile) {
    ::close(file);
    file = kInvalidFile;
  }
  if (device_) {
    recording = 0;
    device_->Reset();
    device_->Close();
    device_.reset();
  }
}

int WaveRecorder::GetRecordedMs() const {
  if (format.avgBytesPerSec == 0) return 0;
  // At 8000 bytes a second, 4000 bytes are 500 ms.
  return static_cast<int>((dataBytes * 1000.0) / format.avgBytesPerSec);
}

}  // namespace lrx
