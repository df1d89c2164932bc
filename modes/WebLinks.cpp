// The links to the courseware service's pages. Each carries the device's
// identity: the serial-number digits, the build's client id and version, and
// this program's id of the device where the platform gives one (a desktop
// computer has neither a serial number nor a device id).
#include "modes/WebLinks.h"

#include <cstdint>
#include <string_view>
#include <vector>

#include "modes/AppContext.h"
#include "modes/Glue.h"
#include "modes/Profile.h"
#include "platform/Platform.h"

namespace lrx {

namespace {

constexpr std::size_t kMaxIdentityDigits = 31;
// The id is read into a 30-byte buffer; one of 6 bytes or fewer is not used.
constexpr std::size_t kDeviceIdBuffer = 30;
constexpr std::size_t kMinDeviceIdBytes = 7;
constexpr std::u16string_view kVisitPage = u"/group/visit.jsp";

template <typename Char>
void StoreDigits(AppContext* app, const Char* text) {
  std::size_t n = 0;
  for (; text && *text != 0 && n < kMaxIdentityDigits; ++text) {
    const auto c = static_cast<std::uint32_t>(*text);
    if (c >= '0' && c <= '9') {
      app->deviceIdentity[n++] = static_cast<char>(c);
    } else if (c == ' ' || c == '-') {
      continue;
    } else if (n > 0) {
      break;
    }
  }
  app->deviceIdentity[n] = 0;
}

std::u16string Widen(std::string_view s) {
  std::u16string out;
  for (char c : s) out.push_back(static_cast<unsigned char>(c));
  return out;
}

}  // namespace

void ParseDeviceIdentity(AppContext* app, const void* serial, int wide) {
  if (!app) return;
  if (wide) {
    StoreDigits(app, static_cast<const char16_t*>(serial));
  } else {
    StoreDigits(app, static_cast<const unsigned char*>(serial));
  }
}

int GetAppDeviceId(std::u16string& out) {
  out.clear();
  if (!HasPlatform()) return 0;
  const std::string_view appData = CurrentProfile().deviceIdAppData;
  std::vector<std::uint8_t> id =
      Sys().DeviceUniqueId({reinterpret_cast<const std::uint8_t*>(appData.data()), appData.size()});
  if (id.size() > kDeviceIdBuffer) id.resize(kDeviceIdBuffer);
  if (id.size() < kMinDeviceIdBytes) return 0;
  static constexpr char16_t kHex[] = u"0123456789ABCDEF";
  for (std::uint8_t b : id) {
    out.push_back(kHex[b >> 4]);
    out.push_back(kHex[b & 0xF]);
  }
  return static_cast<int>(out.size());
}

void OpenWebPage(AppContext* app, const char16_t* baseUrl) {
  if (!app || !baseUrl) return;
  const std::u16string_view base(baseUrl);
  const Profile& profile = CurrentProfile();
  std::u16string link(base);
  link += u"?imei=";
  for (std::size_t i = 0; i < sizeof app->deviceIdentity && app->deviceIdentity[i] != 0; ++i)
    link.push_back(static_cast<unsigned char>(app->deviceIdentity[i]));
  link += u"&clientid=" + Widen(profile.clientId);
  link += u"&ver=";
  for (char c : std::string_view(profile.version))
    if (c != '.') link.push_back(static_cast<unsigned char>(c));
  std::u16string id;
  if (FormatDeviceIdHex(app, id) > 0) link += u"&deviceid=" + id;
  if (base.ends_with(kVisitPage)) {
    // The group page names the open courseware; without one nothing opens.
    if (app->coursewareNumber == 0) return;
    static constexpr char16_t kHex[] = u"0123456789abcdef";
    std::u16string lid;
    for (std::uint32_t n = app->coursewareNumber; n != 0; n >>= 4) lid.insert(lid.begin(), kHex[n & 0xF]);
    link += u"&lid=" + lid;
  }
  OpenUrlInBrowser(app, link.c_str());
}

}  // namespace lrx
