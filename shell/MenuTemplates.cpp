/*
 * Builds every program's soft-key bars as plain data and serves them by set and id. Small helpers
 * make command items, pop-ups and separators; one builder per program assembles the bars of its
 * modes (and, on the Smartphone, of its dialogs) into a vector. MenuBarTemplates builds all seven
 * sets once, in a function-local static, and hands out references into it, so the returned bars
 * live until the program ends. FindMenuBarTemplate scans a set for a bar id, and MenuBarIdOfMode
 * maps a learning mode to its bar through the current profile. The command ids are the program's
 * own; nothing here translates them.
 */
#include "shell/MenuTemplates.h"

#include <array>

namespace lrx {

namespace {

using Item = MenuItemTemplate;
using Bars = std::vector<MenuBarTemplate>;

// Cmd makes a leaf item with no children, Popup makes an item with id 0 that carries its children,
// and Separator is a default-constructed item.
Item Cmd(std::uint16_t id, const char16_t* caption) { return Item{id, caption, {}}; }
Item Popup(const char16_t* caption, std::vector<Item> items) { return Item{0, caption, std::move(items)}; }
Item Separator() { return Item{}; }

// a is taken by value, so the caller's vector is untouched and the result is appended in place and
// moved out; the order is a, then b, e.g. Join({x}, {y, z}) gives x, y, z.
std::vector<Item> Join(std::vector<Item> a, const std::vector<Item>& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

// --- the Pocket PC programs ---------------------------------------------------

MenuBarTemplate PocketPcBar(int id, std::vector<Item> menu) {
  // A mode bar: the left soft key sends 32776 (返回), the right one sends kCommandMenuKey and opens
  // the menu given, and the last member is left empty.
  return MenuBarTemplate{id, {32776, u"返回"}, {kCommandMenuKey, u"菜单"}, std::move(menu), {}};
}
MenuBarTemplate PocketPcHomeBar(std::vector<Item> menu) {
  // The home bar has the fixed id 135, and its left key ends the program (40000) instead of going
  // back.
  return MenuBarTemplate{135, {40000, u"退出"}, {kCommandMenuKey, u"菜单"}, std::move(menu), {}};
}

Item ShowContent() { return Popup(u"显示内容", {Cmd(32778, u"外文"), Cmd(32779, u"中文"), Cmd(32780, u"对照")}); }
Item ShowStyle() { return Popup(u"显示方式", {Cmd(40104, u"正常"), Cmd(40105, u"全屏")}); }
Item ShowStyleTurning() {
  return Popup(u"显示方式", {Cmd(40104, u"正常"), Cmd(40105, u"全屏"), Cmd(40108, u"左横"), Cmd(40109, u"右横")});
}
Item ForcedPopup() { return Popup(u"强制记忆", {Cmd(32781, u"学习"), Cmd(32782, u"复习"), Cmd(32783, u"笔记")}); }
// Only the "显示单词" and "显示全部" ids differ between programs, so they are passed in: the Pocket PC
// passes 40067 and 40066, the Smartphone 40110 and 40111.
Item QuickPopup(std::uint16_t showWord, std::uint16_t showAll) {
  return Popup(u"快速记忆",
               {Cmd(40099, u"全部"), Cmd(40100, u"学习"), Cmd(40101, u"复习"), Cmd(40102, u"笔记"), Separator(),
                Cmd(showWord, u"显示单词"), Cmd(40103, u"显示解释"), Cmd(showAll, u"显示全部")});
}

// The home bar comes first, then 133, 141, 143, 139, 145 and 137; no id repeats in this set, so
// FindMenuBarTemplate's first match is the only one.
Bars PocketPcBars() {
  Bars v;
  v.push_back(PocketPcHomeBar({Cmd(32772, u"选课件"), Cmd(32773, u"珑典设置"), Cmd(40072, u"课件下载"),
                               Cmd(40108, u"社区"), Cmd(40091, u"串号"), Cmd(40032, u"关于"), Cmd(40035, u"帮助")}));
  v.push_back(PocketPcBar(133, {Cmd(32772, u"选课件"), Cmd(32789, u"查词/撤销"), Cmd(40072, u"课件下载"), ShowContent(),
                                Cmd(32775, u"章节"), Cmd(32791, u"添加书签"), Cmd(32792, u"书签"), Cmd(32790, u"搜索"),
                                ShowStyle(), Cmd(32793, u"设置"), Cmd(40035, u"帮助")}));
  v.push_back(PocketPcBar(141, {Cmd(40004, u"播放/停止"), Cmd(32772, u"选课件"), Cmd(32789, u"查词/撤销"),
                                Cmd(40072, u"课件下载"), ShowContent(), Cmd(32791, u"添加书签"), Cmd(32792, u"书签"),
                                Cmd(32790, u"搜索"), ShowStyle(), Cmd(40073, u"调整音量"), Cmd(32793, u"设置"),
                                Cmd(40035, u"帮助"), Separator(), Cmd(32775, u"目录")}));
  v.push_back(PocketPcBar(143, {Cmd(32772, u"选课件"), Cmd(32789, u"查词/撤销"), Cmd(40072, u"课件下载"),
                                Cmd(32798, u"从头开始"), Cmd(40073, u"调整音量"), Cmd(32797, u"设置"),
                                Cmd(40035, u"帮助"), Separator(), Cmd(32794, u"章节")}));
  v.push_back(PocketPcBar(139, {Cmd(32772, u"选课件"), Cmd(32789, u"查词/撤销"), Cmd(40072, u"课件下载"), Separator(),
                                ForcedPopup(), QuickPopup(40067, 40066), Cmd(32785, u"添加笔记"),
                                Cmd(32784, u"清除记录"), Cmd(40017, u"删除笔记"), Cmd(40035, u"帮助")}));
  v.push_back(PocketPcBar(145, {Cmd(32772, u"选课件"), Cmd(32789, u"查词/撤销"), Cmd(40072, u"课件下载"),
                                Cmd(40073, u"调整音量"), Cmd(40035, u"帮助"), Separator(), Cmd(32795, u"选卷子")}));
  v.push_back(PocketPcBar(137, {Cmd(32787, u"发声"), Cmd(32777, u"单词列表"), Cmd(40234, u"为什么查不到?"),
                                Cmd(40035, u"帮助")}));
  return v;
}

// The 240x320 Pocket PC menus: every mode's menu starts with the courseware
// list, two web pages and the look-up, then the volume where the mode plays
// audio, help, and the mode's own commands after a separator.
std::vector<Item> PocketPcOlderHead(bool audio, bool sentences) {
  // A trace: head(true, true) gives 播放/停止, 选课件, 学累了, 谁也在学, 查词/撤销, 调整音量, 帮助 and a separator (8
  // items); head(false, false) leaves out the first and the volume (6 items).
  std::vector<Item> v;
  if (sentences) v.push_back(Cmd(40004, u"播放/停止"));
  v.insert(v.end(), {Cmd(32772, u"选课件"), Cmd(40106, u"学累了"), Cmd(40094, u"谁也在学"), Cmd(32789, u"查词/撤销")});
  if (audio) v.push_back(Cmd(40073, u"调整音量"));
  v.insert(v.end(), {Cmd(40035, u"帮助"), Separator()});
  return v;
}
// The reading and sentence commands after the display pop-ups.
std::vector<Item> PocketPcOlderReadingCommands() {
  return {Cmd(32790, u"搜索"), Cmd(32791, u"添加书签"), Cmd(32792, u"书签"), Cmd(32793, u"设置")};
}
std::vector<Item> PocketPcOlderListening() {
  return {Cmd(32794, u"章节"), Cmd(32797, u"设置"), Cmd(32798, u"从头开始")};
}
std::vector<Item> PocketPcOlderVocabulary() {
  return {Cmd(32784, u"清除记录"), Cmd(32785, u"添加笔记"), Cmd(40017, u"删除笔记")};
}

Bars PocketPcOlderBars() {
  // head is only a short name for the function pointer, so the calls below stay readable.
  const auto head = PocketPcOlderHead;
  // The display pop-ups and the reading commands are built once and copied into both the reading
  // bar (133) and the sentence bar (141), since Join copies its second argument.
  const std::vector<Item> readingTail = Join({ShowContent(), ShowStyle()}, PocketPcOlderReadingCommands());
  Bars v;
  v.push_back(
      PocketPcHomeBar({Cmd(32772, u"选课件"), Cmd(40109, u"推荐好友"), Cmd(40072, u"下载"), Cmd(40108, u"社区"),
                       Cmd(40091, u"串号"), Cmd(32773, u"珑典设置"), Cmd(40035, u"帮助"), Cmd(40032, u"关于")}));
  // Reading takes the head without volume or player, then 章节, then the shared reading tail; the
  // sentence bar below differs in its head(true, true) and in naming its list 目录.
  v.push_back(PocketPcBar(133, Join(Join(head(false, false), {Cmd(32775, u"章节")}), readingTail)));
  v.push_back(PocketPcBar(141, Join(Join(head(true, true), {Cmd(32775, u"目录")}), readingTail)));
  v.push_back(PocketPcBar(143, Join(head(true, false), PocketPcOlderListening())));
  v.push_back(PocketPcBar(139, Join(head(false, false),
                                    Join({ForcedPopup(), QuickPopup(40067, 40066)}, PocketPcOlderVocabulary()))));
  v.push_back(PocketPcBar(145, Join(head(true, false), {Cmd(32795, u"选卷子")})));
  v.push_back(PocketPcBar(137, {Cmd(32787, u"发声"), Cmd(32777, u"单词列表"), Cmd(40035, u"帮助")}));
  return v;
}

// The Pocket PC 2003 bars: several buttons each. The first goes back (or ends
// the program on the home bar); the display and memorisation pop-ups, the
// sentence player and the test paper list have buttons of their own, and
// "功能" holds the rest of the mode's 240x320 menu. The home bar's "社区" opens
// the community page, as in the other Pocket PC programs (the group page of
// "谁也在学" names the open courseware, and on the home screen none is open).
MenuBarTemplate ButtonBar(int id, std::vector<Item> buttons) {
  // Only the id and the buttons are set; the soft keys and the menu stay default-constructed.
  MenuBarTemplate bar;
  bar.id = id;
  bar.buttons = std::move(buttons);
  return bar;
}
// Example: bar 145's "功能" is head(true, false) alone, seven items ending in a separator, so the
// pop-up gets six; only one trailing separator is dropped.
Item Functions(std::vector<Item> items) {
  // A separator with nothing after it is left out.
  if (!items.empty() && items.back().IsSeparator()) items.pop_back();
  return Popup(u"功能", std::move(items));
}

Bars PocketPc2003Bars() {
  const auto head = PocketPcOlderHead;
  const Item back = Cmd(32776, u"返回");
  Bars v;
  // On the home bar the first button ends the program (40000) where every other bar here starts
  // with 返回.
  v.push_back(ButtonBar(135, {Cmd(40000, u"退出"), Cmd(40072, u"下载"), Cmd(32772, u"选课件"), Cmd(40108, u"社区"),
                              Functions({Cmd(40091, u"串号"), Cmd(40035, u"帮助"), Cmd(40109, u"推荐好友"),
                                         Cmd(32773, u"珑典设置"), Cmd(40032, u"关于")})}));
  v.push_back(ButtonBar(133, {back, ShowContent(), ShowStyle(),
                              Functions(Join(Join(head(false, false), {Cmd(32775, u"章节")}),
                                             PocketPcOlderReadingCommands()))}));
  // The player has its own "播放" button (40004), so this bar's head is head(true, false), without
  // 播放/停止, unlike the 240x320 sentence bar.
  v.push_back(ButtonBar(141, {back, ShowContent(), ShowStyle(), Cmd(40004, u"播放"),
                              Functions(Join(Join(head(true, false), {Cmd(32775, u"目录")}),
                                             PocketPcOlderReadingCommands()))}));
  v.push_back(ButtonBar(143, {back, Functions(Join(head(true, false), PocketPcOlderListening()))}));
  v.push_back(ButtonBar(139, {back, ForcedPopup(), QuickPopup(40067, 40066),
                              Functions(Join(head(false, false), PocketPcOlderVocabulary()))}));
  v.push_back(ButtonBar(145, {back, Cmd(32795, u"选卷子"), Functions(head(true, false))}));
  v.push_back(ButtonBar(137, {back, Cmd(32777, u"单词列表"), Cmd(32787, u"发声"), Cmd(40035, u"帮助")}));
  return v;
}

// --- the Smartphone programs ---------------------------------------------------

MenuBarTemplate SmartphoneBar(int id, std::vector<Item> menu) {
  return MenuBarTemplate{id, {32776, u"返回"}, {kCommandMenuKey, u"菜单"}, std::move(menu), {}};
}
MenuBarTemplate SmartphoneHomeBar(std::vector<Item> menu) {
  // The Smartphone home bar has id 131 and ends the program with 32771, not the Pocket PC's 40000.
  return MenuBarTemplate{131, {32771, u"退出"}, {kCommandMenuKey, u"菜单"}, std::move(menu), {}};
}
// A dialog's bar: "返回" (2) on the left, "菜单" on the right.
MenuBarTemplate DialogMenuBar(int id, std::vector<Item> menu) {
  // Ids 1 and 2 are IDOK and IDCANCEL, which ModalDialogProc routes to OnOK and OnCancel unless
  // the dialog's barCommands map them to another command first.
  return MenuBarTemplate{id, {2, u"返回"}, {kCommandMenuKey, u"菜单"}, std::move(menu), {}};
}

// The dialogs' bars of every Smartphone program; the courseware list's bar
// 126 is given by the caller.
void AddDialogBars(Bars& v, MenuBarTemplate coursewareList, bool bookmarkBar) {
  // The bars are pushed in this order: 126, 127, 129, 137 and 125; the bookmark bar 149 comes
  // last, and only when asked for, so a set built without it has no bar 149 and a search for it
  // returns null.
  v.push_back(std::move(coursewareList));
  v.push_back(DialogMenuBar(127, {Cmd(1012, u"删除字典"), Cmd(1013, u"删除发音"), Cmd(1, u"确认")}));
  // Two plain soft keys.
  v.push_back(MenuBarTemplate{129, {1, u"确认"}, {2, u"放弃"}, {}, {}});
  v.push_back(DialogMenuBar(137, {Cmd(1011, u"重新搜索"), Cmd(1, u"搜索")}));
  // The unpacking's progress box: only "取消" (2), on the left.
  v.push_back(MenuBarTemplate{125, {2, u"取消"}, {}, {}, {}});
  if (bookmarkBar) v.push_back(DialogMenuBar(149, {Cmd(1, u"跳转"), Cmd(1011, u"删除")}));
}

Bars SmartphoneBars() {
  Bars v;
  v.push_back(SmartphoneHomeBar({Cmd(32772, u"选课件"), Cmd(32773, u"珑典设置"), Cmd(32801, u"课件下载"),
                                 Cmd(32802, u"社区"), Cmd(40112, u"串号"), Cmd(40086, u"关于"), Cmd(40087, u"帮助")}));
  v.push_back(SmartphoneBar(154, {Cmd(32772, u"选课件"), Cmd(32789, u"查词/撤销"), Cmd(32801, u"课件下载"),
                                  Cmd(32798, u"从头开始"), Cmd(40060, u"调整音量"), Cmd(32797, u"设置"),
                                  Cmd(40087, u"帮助"), Separator(), Cmd(32794, u"章节")}));
  v.push_back(SmartphoneBar(136, {Cmd(32772, u"选课件"), Cmd(32789, u"查词/撤销"), Cmd(32801, u"课件下载"),
                                  ShowContent(), Cmd(32775, u"章节"), Cmd(32791, u"添加书签"), Cmd(32792, u"书签"),
                                  Cmd(32790, u"搜索"), ShowStyle(), Cmd(32793, u"设置"), Cmd(40087, u"帮助")}));
  v.push_back(SmartphoneBar(139, {Cmd(32787, u"发声"), Cmd(32777, u"单词列表"), Cmd(40121, u"为什么查不到?"),
                                  Cmd(40087, u"帮助")}));
  v.push_back(SmartphoneBar(143, {Cmd(32772, u"选课件"), Cmd(32789, u"查词/撤销"), Cmd(32801, u"课件下载"), Separator(),
                                  ForcedPopup(), QuickPopup(40110, 40111), Cmd(32785, u"添加笔记"),
                                  Cmd(32784, u"清除记录"), Cmd(40063, u"删除笔记"), Cmd(40087, u"帮助")}));
  v.push_back(SmartphoneBar(159, {Cmd(40061, u"播放/停止"), Cmd(32772, u"选课件"), Cmd(32789, u"查词/撤销"),
                                  Cmd(32801, u"课件下载"), ShowContent(), Cmd(32791, u"添加书签"), Cmd(32792, u"书签"),
                                  Cmd(32790, u"搜索"), ShowStyle(), Cmd(40060, u"调整音量"), Cmd(32793, u"设置"),
                                  Cmd(40087, u"帮助"), Separator(), Cmd(32775, u"目录")}));
  v.push_back(SmartphoneBar(157, {Cmd(32772, u"选课件"), Cmd(32789, u"查词/撤销"), Cmd(32801, u"课件下载"),
                                  Cmd(40060, u"调整音量"), Cmd(40087, u"帮助"), Separator(), Cmd(32795, u"选卷子")}));
  AddDialogBars(v, DialogMenuBar(126, {Cmd(1, u"选择"), Cmd(1011, u"删除"), Cmd(32801, u"下载")}), true);
  return v;
}

// The older Smartphone menus, as the 240x320 Pocket PC ones with the
// Smartphone ids; the home menu also enters the dictionary ("珑典").
Bars SmartphoneOlderBars(MenuSet set) {
  // Only the turning set offers 左横 and 右横 in the display pop-up.
  const bool turning = set == MenuSet::kSmartphoneOlderTurning;
  // The same head as PocketPcOlderHead, with the Smartphone ids 40061, 32799, 32800, 40060 and
  // 40087 in place of the Pocket PC ones.
  const auto head = [](bool audio, bool sentences) {
    std::vector<Item> v;
    if (sentences) v.push_back(Cmd(40061, u"播放/停止"));
    v.insert(v.end(),
             {Cmd(32772, u"选课件"), Cmd(32799, u"学累了"), Cmd(32800, u"谁也在学"), Cmd(32789, u"查词/撤销")});
    if (audio) v.push_back(Cmd(40060, u"调整音量"));
    v.insert(v.end(), {Cmd(40087, u"帮助"), Separator()});
    return v;
  };
  const std::vector<Item> readingTail = {ShowContent(),       turning ? ShowStyleTurning() : ShowStyle(),
                                         Cmd(32790, u"搜索"), Cmd(32791, u"添加书签"),
                                         Cmd(32792, u"书签"), Cmd(32793, u"设置")};
  Bars v;
  v.push_back(SmartphoneHomeBar({Cmd(32772, u"选课件"), Cmd(40117, u"推荐好友"), Cmd(32801, u"下载"),
                                 Cmd(32802, u"社区"), Cmd(40112, u"串号"), Cmd(32788, u"珑典"), Cmd(32773, u"珑典设置"),
                                 Cmd(40087, u"帮助"), Cmd(40086, u"关于")}));
  v.push_back(
      SmartphoneBar(154, Join(head(true, false), {Cmd(32794, u"章节"), Cmd(32797, u"设置"), Cmd(32798, u"从头开始")})));
  v.push_back(SmartphoneBar(136, Join(Join(head(false, false), {Cmd(32775, u"章节")}), readingTail)));
  v.push_back(SmartphoneBar(139, {Cmd(32787, u"发声"), Cmd(32777, u"单词列表"), Cmd(40087, u"帮助")}));
  v.push_back(
      SmartphoneBar(143, Join(head(false, false), {ForcedPopup(), QuickPopup(40110, 40111), Cmd(32784, u"清除记录"),
                                                   Cmd(32785, u"添加笔记"), Cmd(40063, u"删除笔记")})));
  v.push_back(SmartphoneBar(159, Join(Join(head(true, true), {Cmd(32775, u"目录")}), readingTail)));
  v.push_back(SmartphoneBar(157, Join(head(true, false), {Cmd(32795, u"选卷子")})));
  // The three older sets differ only in the courseware list's bar: the plain one has 下载 and keeps
  // the bookmark bar; the refresh set puts 刷新 last and the turning set puts it second, and neither
  // has bar 149.
  if (set == MenuSet::kSmartphoneOlder) {
    AddDialogBars(v, DialogMenuBar(126, {Cmd(1, u"选择"), Cmd(1011, u"删除"), Cmd(32801, u"下载")}), true);
  } else if (turning) {
    AddDialogBars(v, DialogMenuBar(126, {Cmd(1, u"选择"), Cmd(40116, u"刷新"), Cmd(1011, u"删除")}), false);
  } else {
    AddDialogBars(v, DialogMenuBar(126, {Cmd(1, u"选择"), Cmd(1011, u"删除"), Cmd(40116, u"刷新")}), false);
  }
  return v;
}

}  // namespace

const std::vector<MenuBarTemplate>& MenuBarTemplates(MenuSet set) {
  // Built on the first call and kept; the index is the MenuSet value cast below, so this order has
  // to follow the enum's values (kSmartphoneOlderTurning reads entry 6).
  static const std::array<Bars, 7> sets = {
      PocketPcBars(),
      PocketPcOlderBars(),
      PocketPc2003Bars(),
      SmartphoneBars(),
      SmartphoneOlderBars(MenuSet::kSmartphoneOlder),
      SmartphoneOlderBars(MenuSet::kSmartphoneOlderRefresh),
      SmartphoneOlderBars(MenuSet::kSmartphoneOlderTurning),
  };
  const auto i = static_cast<std::size_t>(set);
  // A value past the last set falls back to entry 0, the Pocket PC bars, so the reference returned
  // is always into a built set.
  return sets[i < sets.size() ? i : 0];
}

// A linear scan that returns the first bar with the id, or null when the set has none.
const MenuBarTemplate* FindMenuBarTemplate(MenuSet set, int id) {
  for (const MenuBarTemplate& bar : MenuBarTemplates(set)) {
    if (bar.id == id) return &bar;
  }
  return nullptr;
}

// Reads the set from the current profile each call, so it follows a change of profile.
const MenuBarTemplate* FindMenuBarTemplate(int id) { return FindMenuBarTemplate(CurrentProfile().menus, id); }

int MenuBarIdOfMode(int mode) {
  const ModeBarIds& bars = CurrentProfile().modeBars;
  // Modes outside 0..7 get mode 0's bar, e.g. -1 or 8 both return byMode[0]; only indexes 0..7 of
  // byMode are read.
  if (mode < 0 || mode >= 8) return bars.byMode[0];
  return bars.byMode[mode];
}

}  // namespace lrx
