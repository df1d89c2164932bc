#pragma once
// Files and helpers for the audio tests: temporary folders, WAV files,
// hand-made MP3 frames, MP3 files made with sox and lame, and a main window
// that records what the player and the recorder post.
#include <gtest/gtest.h>
#include <stdlib.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "fixtures/CoursewareBuilder.h"
#include "fixtures/TempFiles.h"
#include "media/AudioSource.h"
#include "media/WaveRecorder.h"
#include "platform/Messages.h"
#include "platform/fake/FakePlatform.h"

namespace lrx::test {


inline std::string MakeTempDir() {
  std::string tmpl = (std::filesystem::temp_directory_path() / "lrx-audio-XXXXXX").string();
  char* p = mkdtemp(tmpl.data());
  return p ? std::string(p) + "/" : std::string();
}

inline void PutU32(Bytes& b, std::uint32_t v) {
  for (int i = 0; i < 4; ++i) b.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
}
inline void PutU16(Bytes& b, std::uint16_t v) {
  b.push_back(static_cast<std::uint8_t>(v));
  b.push_back(static_cast<std::uint8_t>(v >> 8));
}
inline std::uint32_t U32At(const Bytes& b, std::size_t at) {
  return b[at] | (b[at + 1] << 8) | (b[at + 2] << 16) | (static_cast<std::uint32_t>(b[at + 3]) << 24);
}

// A standard WAV file (16-byte format chunk, data at 44).
inline Bytes MakeWav(std::uint32_t rate, std::uint16_t channels, std::uint16_t bits, const Bytes& data) {
  Bytes b;
  const std::uint16_t align = static_cast<std::uint16_t>(channels * bits / 8);
  b.insert(b.end(), {'R', 'I', 'F', 'F'});
  PutU32(b, static_cast<std::uint32_t>(36 + data.size()));
  b.insert(b.end(), {'W', 'A', 'V', 'E', 'f', 'm', 't', ' '});
  PutU32(b, 16);
  PutU16(b, 1);
  PutU16(b, channels);
  PutU32(b, rate);
  PutU32(b, rate * align);
  PutU16(b, align);
  PutU16(b, bits);
  b.insert(b.end(), {'d', 'a', 't', 'a'});
  PutU32(b, static_cast<std::uint32_t>(data.size()));
  b.insert(b.end(), data.begin(), data.end());
  return b;
}

// n bytes in which every position differs from its neighbours and from the
// same position 1024 bytes on.
inline Bytes PatternBytes(std::size_t n) {
  Bytes b(n);
  for (std::size_t i = 0; i < n; ++i) b[i] = static_cast<std::uint8_t>((i * 7 + i / 1024 * 13 + 1) & 0xFF);
  return b;
}

// MPEG-1 layer III frames with zero side information (they decode to
// silence): 128 kbit/s at 44.1 kHz is 417 bytes, 418 with padding.
inline Bytes SilentFrames(int count, bool padFirst = false, bool mono = false) {
  Bytes b;
  for (int i = 0; i < count; ++i) {
    const bool pad = padFirst && i == 0;
    std::size_t start = b.size();
    b.insert(b.end(),
             {0xFF, 0xFB, static_cast<std::uint8_t>(pad ? 0x92 : 0x90), static_cast<std::uint8_t>(mono ? 0xC0 : 0x00)});
    b.resize(start + (pad ? 418 : 417), 0);
  }
  return b;
}

// MPEG-2 layer III at 64 kbit/s, 22.05 kHz: 208 bytes, 576 samples.
inline Bytes SilentLsfFrames(int count) {
  Bytes b;
  for (int i = 0; i < count; ++i) {
    std::size_t start = b.size();
    b.insert(b.end(), {0xFF, 0xF3, 0x80, 0x00});
    b.resize(start + 208, 0);
  }
  return b;
}

// MP3 files made once per test run with sox and lame.
struct Mp3Files {
  ~Mp3Files() {
    std::error_code ec;
    if (!folder.empty()) std::filesystem::remove_all(folder, ec);
  }
  std::string folder;
  std::string cbr;     // 44.1 kHz stereo, 128 kbit/s CBR, 3 s
  std::string mono22;  // 22.05 kHz mono, 64 kbit/s, 3 s
  std::string vbr;     // 44.1 kHz stereo, VBR
  bool ok = false;
};

inline const Mp3Files& MadeMp3Files() {
  static Mp3Files files = [] {
    Mp3Files f;
    f.folder = MakeTempDir();
    const std::string d = f.folder;
    const std::string cmd = "cd '" + d +
                            "' && sox -n -r 44100 -c 2 -b 16 tone.wav synth 3 sine 440 sine 660 vol 0.5 2>/dev/null"
                            " && lame --quiet -b 128 --cbr tone.wav cbr.mp3 && lame --quiet -V 2 tone.wav vbr.mp3"
                            " && sox tone.wav -r 22050 -c 1 m.wav 2>/dev/null && lame --quiet -b 64 m.wav mono22.mp3";
    f.ok = std::system(cmd.c_str()) == 0;
    f.cbr = d + "cbr.mp3";
    f.mono22 = d + "mono22.mp3";
    f.vbr = d + "vbr.mp3";
    return f;
  }();
  return files;
}

// Reads the whole source; returns the PCM.
inline Bytes ReadAll(AudioSource& s, int maxReads = 1 << 20) {
  Bytes out;
  std::uint8_t buf[1024];
  for (int i = 0; i < maxReads; ++i) {
    std::uint32_t a = 0, e = 0;
    std::uint32_t n = s.Read(buf, &a, &e);
    if (n == 0) break;
    out.insert(out.end(), buf, buf + n);
  }
  return out;
}

// The fake platform with a main window that keeps the audio notifications
// and hands recorder messages to a recorder.
struct AudioWindow {
  FakePlatform platform;
  std::vector<Message> notes;
  WaveRecorder* recorder = nullptr;

  AudioWindow() {
    SetPlatform(&platform);
    platform.CreateMainWindow(u"t", 480, 640, [this](const Message& m) -> std::intptr_t {
      if (m.id == WM_AUDIO_NOTIFY) notes.push_back(m);
      if ((m.id == MM_WIM_DATA || m.id == MM_WIM_CLOSE) && recorder) {
        bool own = false;
        WaveHeader* h = recorder->HeaderFromMessage(m.id, m.wParam, m.lParam, &own);
        if (own && m.id == MM_WIM_CLOSE) recorder->OnBufferFilled(nullptr);
        if (h) recorder->OnBufferFilled(h);
      }
      return 0;
    });
  }
  ~AudioWindow() { SetPlatform(nullptr); }

  std::vector<Message> Take() {
    platform.DispatchAll();
    std::vector<Message> out;
    out.swap(notes);
    return out;
  }
};

}  // namespace lrx::test
