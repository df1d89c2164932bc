#include "media/HelpTopic.h"

#include <filesystem>

#include "platform/Platform.h"

namespace lrx {

std::string FileUrl(std::string_view absolutePath) {
  static constexpr char kHex[] = "0123456789ABCDEF";
  std::string url = "file://";
  for (char c : absolutePath) {
    const auto u = static_cast<unsigned char>(c);
    const bool plain = (u >= 'A' && u <= 'Z') || (u >= 'a' && u <= 'z') || (u >= '0' && u <= '9') ||
                       c == '-' || c == '.' || c == '_' || c == '~' || c == '/';
    if (plain) {
      url += c;
    } else {
      url += '%';
      url += kHex[u >> 4];
      url += kHex[u & 0xF];
    }
  }
  return url;
}

void ShowHelpTopic(AppContext*, std::uint32_t topic) {
  if (!HasPlatform()) return;
  const std::string folder = Sys().InstalledDataFolder();
  if (folder.empty() || folder.front() != '/') return;
  const std::string path = folder + kHelpFileName;
  std::error_code ec;
  if (!std::filesystem::is_regular_file(path, ec)) return;
  // The topics are the anchors "0" to "6" of the file.
  Sys().OpenUrl(FileUrl(path) + "#" + std::to_string(topic));  // a failure is not reported
}

}  // namespace lrx
