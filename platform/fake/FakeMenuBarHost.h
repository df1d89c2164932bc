#pragma once
// Records the soft-key bar the shell shows and the states it applies.
#include <cstdint>
#include <map>

#include "platform/MenuBarHost.h"

namespace lrx {

class FakeMenuBarHost : public MenuBarHost {
 public:
  struct ItemState {
    bool enabled = true;
    bool checked = false;
  };

  bool ShowBar(const MenuBarTemplate& b) override;
  void SetBarVisible(bool v) override { visible = v; }
  void DestroyBar() override;
  void SetItemState(std::uint16_t id, bool enabled, bool checked) override;
  void SetButtonEnabled(std::uint16_t id, bool enabled) override { buttonEnabled[id] = enabled; }

  // The state of an item as last applied (enabled and unchecked when never set).
  ItemState StateOf(std::uint16_t id) const;
  // True when the current bar's menu, or a menu of its buttons, holds an
  // item with the id.
  bool HasItem(std::uint16_t id) const;
  // The soft key's or button's state as last applied (enabled when never set).
  bool ButtonEnabled(std::uint16_t id) const;

  bool shown = false;  // a bar exists
  bool visible = false;
  int barId = 0;  // id of the current bar, 0 for none
  int barsCreated = 0;
  bool failNextBar = false;  // the next ShowBar fails
  MenuBarTemplate bar;
  std::map<std::uint16_t, ItemState> items;
  std::map<std::uint16_t, bool> buttonEnabled;
};

}  // namespace lrx
