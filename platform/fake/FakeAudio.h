#pragma once
// Wave devices on a virtual clock for tests. Output: Advance(ms) plays the
// queued buffers at the opened format's byte rate and hands each buffer
// back, through the callback, once its last byte has been played; the bytes
// played are kept for the test to check. Input: Feed() fills the queued
// buffers, and each full buffer is posted to the main window.
#include <cstdint>
#include <deque>
#include <map>
#include <memory>
#include <mutex>
#include <vector>

#include "platform/Audio.h"
#include "platform/WaveQueue.h"

namespace lrx {

// The state of one opened output, shared by the device object and the
// test's view of it, so that it stays readable after the device is gone.
class FakeOutputCore : public WaveQueue {
 public:
  WaveFormat format;
  // Advances the device's clock by ms; returns the buffers handed back.
  int Advance(std::uint32_t ms);
  std::vector<std::uint8_t> Played() const;
  std::uint64_t BytesPlayed() const;
  void KeepPlayed(bool keep);
  // Makes the next n Write calls fail.
  void FailWrites(int n);

 private:
  bool AcceptWrite() override;

  std::uint64_t runMs_ = 0;  // time the device has run unpaused
  std::uint64_t bytesPlayed_ = 0;
  bool keepPlayed_ = true;
  std::vector<std::uint8_t> played_;
  int failWrites_ = 0;  // the next n Write calls fail
};

class FakeInputCore {
 public:
  std::mutex mutex;
  WaveFormat format;
  bool failStart = false;
  std::uintptr_t token = 0;
  bool started = false;
  bool closed = false;
  std::deque<WaveHeader*> queue;
  std::map<WaveHeader*, std::intptr_t> indexOf;
};

class FakeAudioDevices : public AudioDevices {
 public:
  std::unique_ptr<WaveOut> OpenWaveOut(const WaveFormat& format, WaveOutCallback callback, void* instance) override;
  bool GetWaveOutVolume(std::uint32_t* value) override;
  bool SetWaveOutVolume(std::uint32_t value) override;
  int WaveInDeviceCount() override { return inputDevices; }
  std::unique_ptr<WaveIn> OpenWaveIn(const WaveFormat& format) override;

  // --- test controls -------------------------------------------------
  // Advances every open output by ms; returns the buffers handed back.
  int Advance(std::uint32_t ms);
  // Every output opened so far, oldest first.
  std::vector<std::shared_ptr<FakeOutputCore>> Outputs() const;
  std::shared_ptr<FakeOutputCore> LastOutput() const;
  // Bytes played by every output opened so far.
  std::uint64_t BytesPlayed() const;
  // Makes the next n Write calls of the newest output fail.
  void FailNextWrites(int n);
  // Fills the open input's queued buffers with the bytes; each full buffer
  // is posted. Returns the bytes taken (0 when not recording).
  std::size_t Feed(const std::uint8_t* bytes, std::size_t n);
  std::shared_ptr<FakeInputCore> LastInput() const;

  bool failOpenOut = false;
  bool failOpenIn = false;
  bool failStartIn = false;
  int inputDevices = 1;
  bool failVolume = false;
  bool keepPlayed = true;
  std::uint32_t volume = 0xFFFFFFFF;

 private:
  mutable std::mutex mutex_;
  std::vector<std::shared_ptr<FakeOutputCore>> outputs_;
  std::shared_ptr<FakeInputCore> input_;
  std::uintptr_t nextToken_ = 1;
};

}  // namespace lrx
