#include "shell/MenuTemplates.h"

#include <array>

namespace lrx {

namespace {

using Item = MenuItemTemplate;

Item Cmd(std::uint16_t id, const char16_t* caption) { return Item{id, caption, {}}; }
Item Popup(const char16_t* caption, std::vector<Item> items) { return Item{0, caption, std::move(items)}; }
Item Separator() { return Item{}; }

MenuBarTemplate ModeBar(int id, std::vector<Item> menu) {
  return MenuBarTemplate{id, {32776, u"返回"}, {kCommandMenuKey, u"菜单"}, std::move(menu)};
}

Item ShowContent() { return Popup(u"显示内容", {Cmd(32778, u"外文"), Cmd(32779, u"中文"), Cmd(32780, u"对照")}); }
Item ShowStyle() { return Popup(u"显示方式", {Cmd(40104, u"正常"), Cmd(40105, u"全屏")}); }

const std::vector<MenuBarTemplate>& Bars() {
  static const std::vector<MenuBarTemplate> bars = [] {
    std::vector<MenuBarTemplate> v;
    v.push_back(MenuBarTemplate{135,
                                {40000, u"退出"},
                                {kCommandMenuKey, u"菜单"},
                                {Cmd(32772, u"选课件"), Cmd(32773, u"珑典设置"), Cmd(40072, u"课件下载"),
                                 Cmd(40108, u"社区"), Cmd(40091, u"串号"), Cmd(40032, u"关于"),
                                 Cmd(40035, u"帮助")}});
    v.push_back(ModeBar(133, {Cmd(32772, u"选课件"), Cmd(32789, u"查词/撤销"), Cmd(40072, u"课件下载"),
                              ShowContent(), Cmd(32775, u"章节"), Cmd(32791, u"添加书签"), Cmd(32792, u"书签"),
                              Cmd(32790, u"搜索"), ShowStyle(), Cmd(32793, u"设置"), Cmd(40035, u"帮助")}));
    v.push_back(ModeBar(141, {Cmd(40004, u"播放/停止"), Cmd(32772, u"选课件"), Cmd(32789, u"查词/撤销"),
                              Cmd(40072, u"课件下载"), ShowContent(), Cmd(32791, u"添加书签"),
                              Cmd(32792, u"书签"), Cmd(32790, u"搜索"), ShowStyle(), Cmd(40073, u"调整音量"),
                              Cmd(32793, u"设置"), Cmd(40035, u"帮助"), Separator(), Cmd(32775, u"目录")}));
    v.push_back(ModeBar(143, {Cmd(32772, u"选课件"), Cmd(32789, u"查词/撤销"), Cmd(40072, u"课件下载"),
                              Cmd(32798, u"从头开始"), Cmd(40073, u"调整音量"), Cmd(32797, u"设置"),
                              Cmd(40035, u"帮助"), Separator(), Cmd(32794, u"章节")}));
    v.push_back(ModeBar(
        139, {Cmd(32772, u"选课件"), Cmd(32789, u"查词/撤销"), Cmd(40072, u"课件下载"), Separator(),
              Popup(u"强制记忆", {Cmd(32781, u"学习"), Cmd(32782, u"复习"), Cmd(32783, u"笔记")}),
              Popup(u"快速记忆", {Cmd(40099, u"全部"), Cmd(40100, u"学习"), Cmd(40101, u"复习"),
                                  Cmd(40102, u"笔记"), Separator(), Cmd(40067, u"显示单词"),
                                  Cmd(40103, u"显示解释"), Cmd(40066, u"显示全部")}),
              Cmd(32785, u"添加笔记"), Cmd(32784, u"清除记录"), Cmd(40017, u"删除笔记"), Cmd(40035, u"帮助")}));
    v.push_back(ModeBar(145, {Cmd(32772, u"选课件"), Cmd(32789, u"查词/撤销"), Cmd(40072, u"课件下载"),
                              Cmd(40073, u"调整音量"), Cmd(40035, u"帮助"), Separator(),
                              Cmd(32795, u"选卷子")}));
    v.push_back(ModeBar(137, {Cmd(32787, u"发声"), Cmd(32777, u"单词列表"), Cmd(40234, u"为什么查不到?"),
                              Cmd(40035, u"帮助")}));
    return v;
  }();
  return bars;
}

}  // namespace

const MenuBarTemplate* FindMenuBarTemplate(int id) {
  for (const MenuBarTemplate& bar : Bars()) {
    if (bar.id == id) return &bar;
  }
  return nullptr;
}

int MenuBarIdOfMode(int mode) {
  static constexpr std::array<int, 8> kBars = {135, 143, 133, 137, 139, 141, 145, 135};
  if (mode < 0 || mode >= static_cast<int>(kBars.size())) return 135;
  return kBars[static_cast<std::size_t>(mode)];
}

}  // namespace lrx
