#pragma once
// The power watch on a Linux desktop: systemd-logind's PrepareForSleep on
// the system bus, and the screen saver's ActiveChanged on the session bus
// (the session locked or idle), as D-Bus signals. The signals are received
// on a thread of the watch's own, which only hands the start message to the
// post function; it touches nothing of the program. A signal counts only
// from the owner of the service's well-known name.
#include <QObject>
#include <QString>
#include <functional>
#include <memory>
#include <optional>

#include "platform/PowerWatch.h"

class QThread;

namespace lrx {

// Receives the signals on the watch's thread.
class QtPowerSignals : public QObject {
  Q_OBJECT
 public:
  explicit QtPowerSignals(std::function<void()> onSleepOrLock) : onSleepOrLock_(std::move(onSleepOrLock)) {}

 public slots:
  void PrepareForSleep(bool start);
  void ActiveChanged(bool active);

 private:
  std::function<void()> onSleepOrLock_;
};

class QtPowerWatch : public PowerWatch {
 public:
  // `post` must be safe to call from any thread.
  explicit QtPowerWatch(std::function<void(const Message&)> post);
  ~QtPowerWatch() override;

  bool Start(const Message& onSleepOrLock) override;
  void Stop() override;
  bool Running() const { return thread_ != nullptr; }

 private:
  std::function<void(const Message&)> post_;
  std::unique_ptr<QThread> thread_;
  std::unique_ptr<QtPowerSignals> signals_;
  QString systemName_;
  QString sessionName_;
};

// The power watch as the program starts and stops it: a start made while the
// window's first frame is not yet on the screen is carried out once it is
// (the window shown and drawn first, as the start orders it), so that the
// watch's connections to the buses do not delay that frame.
class QtPowerAfterFirstFrame : public PowerWatch {
 public:
  // `frameAwaited` tells whether the window's first frame is still to come;
  // `post` is the watch's (QtPowerWatch).
  QtPowerAfterFirstFrame(std::function<bool()> frameAwaited, std::function<void(const Message&)> post)
      : frameAwaited_(std::move(frameAwaited)), post_(std::move(post)) {}
  bool Start(const Message& onSleepOrLock) override;
  void Stop() override;
  // The first frame is on the screen: a start made before it is carried out.
  void StartPending();

 private:
  QtPowerWatch* Watch();

  std::function<bool()> frameAwaited_;
  std::function<void(const Message&)> post_;
  std::optional<Message> pending_;
  std::unique_ptr<QtPowerWatch> watch_;
};

}  // namespace lrx
