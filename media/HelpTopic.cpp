#include "media/HelpTopic.h"

#include <filesystem>
#include <string>

#include "platform/Platform.h"

namespace lrx {

void ShowHelpTopic(AppContext*, std::uint32_t topic) {
  if (!HasPlatform()) return;
  const std::string folder = Sys().InstalledDataFolder();
  if (folder.empty() || folder.front() != '/') return;
  const std::string path = folder + kHelpFileName;
  std::error_code ec;
  if (!std::filesystem::is_regular_file(path, ec)) return;
  // The topics are the anchors "0" to "6" of the file.
  Sys().ShowHelp(path, topic);  // a failure is not reported
}

}  // namespace lrx
