#pragma once
// What the program asks of the system besides its window: message boxes,
// fonts and image decoding, the clock, the browser and the help window, the
// device's identity, the desktop's file types, and the services built by
// their own modules (sound, dialogs, the menu bar, the power watch).
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/FileTypes.h"
#include "platform/FontEngine.h"
#include "platform/Surface.h"

namespace lrx {

class AudioDevices;  // platform/Audio.h
class DialogHost;    // platform/DialogHost.h
class MenuBarHost;   // platform/MenuBarHost.h
class PowerWatch;    // platform/PowerWatch.h

// Message box types and answers.
enum : std::uint32_t {
  MB_OK = 0x0,
  MB_YESNO = 0x4,
  MB_ICONQUESTION = 0x20,
  MB_ICONEXCLAMATION = 0x30,
  MB_ICONINFORMATION = 0x40,
  // The keypad programs' form: the box covers the main window and is answered
  // from the two soft keys below it, as their dialogs are ("确定", or "是" on
  // the left and "否" on the right; Back gives "确定" or "否").
  MB_SOFTKEYS = 0x100000,
};
enum : int { IDOK = 1, IDCANCEL = 2, IDYES = 6, IDNO = 7 };

class SystemServices {
 public:
  virtual ~SystemServices() = default;

  // --- message boxes -----------------------------------------------------
  // Modal; returns IDOK, IDYES or IDNO.
  virtual int MessageBox(std::u16string_view text, std::u16string_view caption, std::uint32_t type) = 0;

  // --- fonts and images --------------------------------------------------
  virtual FontEngine& Fonts() = 0;
  // Decodes PNG, GIF or JPEG bytes; false (and an empty surface) when the
  // data cannot be decoded or is larger than the cap.
  virtual bool DecodeImage(std::span<const std::uint8_t> bytes, Surface& out) = 0;

  // --- clock ---------------------------------------------------------------
  // UTC time in 100-ns units since 1601-01-01.
  virtual std::uint64_t FileTimeNow() = 0;
  // Milliseconds since some fixed point; wraps.
  virtual std::uint32_t TickCount() = 0;

  // --- the browser and the help window --------------------------------------
  virtual bool OpenUrl(const std::string& url) = 0;
  // Shows the help file (an absolute path to an HTML file) in the program's
  // help window, at the anchor named by the topic's number; the window comes
  // to the front. False when it cannot be shown.
  virtual bool ShowHelp(const std::string& file, std::uint32_t topic) { return false; }

  // --- the device and the desktop ----------------------------------------------
  // The device's serial number; empty when the device has none.
  virtual std::u16string DeviceSerialNumber() { return {}; }
  // An id of this device that is specific to the application data given, so
  // that different programs get unrelated ids; empty when there is none.
  virtual std::vector<std::uint8_t> DeviceUniqueId(std::span<const std::uint8_t> appData) { return {}; }
  // Makes the desktop open the program's files with this program. Failures
  // are not reported.
  virtual void RegisterFileTypes(const FileTypeRegistration&) {}

  // --- services built by their own modules; null when the back-end has none.
  virtual AudioDevices* Audio() { return nullptr; }
  virtual DialogHost* Dialogs() { return nullptr; }
  virtual MenuBarHost* MenuBars() { return nullptr; }
  virtual PowerWatch* Power() { return nullptr; }
};

}  // namespace lrx
