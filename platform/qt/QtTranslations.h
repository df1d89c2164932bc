#pragma once
// The texts Qt draws itself (the context menus of edit boxes, text views and
// scroll bars, and the like) in Simplified Chinese, the program's interface
// language, whatever the desktop's locale: Qt's own translations of its base
// module (Debian package qt6-translations-l10n).
namespace lrx {

// Installs the translations once for the application; false when their file
// is missing (Qt's texts then stay in English).
bool InstallQtTranslations();

}  // namespace lrx
