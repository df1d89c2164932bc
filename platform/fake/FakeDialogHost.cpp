/*
 * A scriptable fake dialog for tests. FakeDialogHost::Run builds a FakeDialogWindow from the
 * template and sends WM_SETFONT and WM_INITDIALOG. It then lets the next queued script act as the
 * user, closes the dialog with Escape or IDCANCEL if it is still open, records its final state in
 * a RunRecord and sends WM_DESTROY. User actions such as Click, Choose and Type first change the
 * window's control state, then send the matching notification to the dialog procedure. After End,
 * Send passes only WM_DESTROY and the user actions do nothing. current and depth_ follow nested
 * runs.
 */
#include "platform/fake/FakeDialogHost.h"

#include <algorithm>

#include "platform/SystemServices.h"

namespace lrx {

FakeDialogWindow::FakeDialogWindow(const DialogTemplate& t, DialogProc procedure)
    : procedure_(procedure), caption_(t.caption) {
  for (const DialogControl& c : t.controls) {
    Control k;
    k.layout = c;
    k.text = c.text;
    k.visible = c.visible;
    controls_.push_back(std::move(k));
  }
}

const FakeDialogWindow::Control* FakeDialogWindow::Find(int id) const {
  // kStaticControlId is never found, so controls sharing that id cannot be addressed one by one.
  if (id == kStaticControlId) return nullptr;
  for (const Control& c : controls_)
    if (c.layout.id == id) return &c;
  return nullptr;
}

FakeDialogWindow::Control* FakeDialogWindow::FindMutable(int id) {
  return const_cast<Control*>(static_cast<const FakeDialogWindow*>(this)->Find(id));
}

void FakeDialogWindow::End(int result) {
  // Only the first End counts. It also drops all timers so that none fire afterwards.
  if (ended_) return;
  ended_ = true;
  result_ = result;
  timers.clear();
}

void FakeDialogWindow::SetProgress(int id, int value) {
  Control* c = FindMutable(id);
  // Values are clamped to 0..kProgressScale, and calls on controls that are not progress bars are
  // ignored.
  if (c && c->layout.kind == ControlKind::kProgress) c->progress = std::clamp(value, 0, kProgressScale);
}

int FakeDialogWindow::Progress(int id) const {
  const Control* c = Find(id);
  return c && c->layout.kind == ControlKind::kProgress ? c->progress : -1;
}

bool FakeDialogWindow::SetTimer(std::uint32_t id, std::uint32_t intervalMs) {
  if (ended_) return false;
  timers[id] = intervalMs;
  return true;
}

bool FakeDialogWindow::FireTimers() {
  if (ended_ || timers.empty()) return false;
  // The ids are copied first because a WM_TIMER handler may set or kill timers while they are
  // being fired. The return value is true whenever any timer was set, even if none fired.
  std::vector<std::uint32_t> ids;
  for (const auto& [id, interval] : timers) ids.push_back(id);
  for (std::uint32_t id : ids) {
    // A timer killed by an earlier one's message does not fire.
    if (ended_ || !timers.count(id)) continue;
    ++timerFirings_;
    Send({WM_TIMER, id, 0});
  }
  return true;
}

void FakeDialogWindow::SetText(int id, std::u16string_view text) {
  if (Control* c = FindMutable(id)) {
    c->text = text;
    // An edit's text limit also applies to SetText.
    if (c->layout.kind == ControlKind::kEdit && c->layout.textLimit > 0 &&
        c->text.size() > static_cast<std::size_t>(c->layout.textLimit))
      c->text.resize(c->layout.textLimit);
  }
}

std::u16string FakeDialogWindow::GetText(int id) const {
  const Control* c = Find(id);
  if (!c) return {};
  // For combo boxes and spin lists the text is the selected item's text, or empty when nothing is
  // selected.
  if (c->layout.kind == ControlKind::kComboBox || c->layout.kind == ControlKind::kSpinList)
    return c->selection >= 0 ? c->items[c->selection].text : std::u16string();
  return c->text;
}

void FakeDialogWindow::Show(int id, bool visible) {
  if (Control* c = FindMutable(id)) c->visible = visible;
}
bool FakeDialogWindow::IsVisible(int id) const {
  const Control* c = Find(id);
  return c && c->visible;
}
void FakeDialogWindow::Enable(int id, bool enabled) {
  if (Control* c = FindMutable(id)) c->enabled = enabled;
}
bool FakeDialogWindow::IsEnabled(int id) const {
  const Control* c = Find(id);
  return c && c->enabled;
}
void FakeDialogWindow::SetFocus(int id) {
  if (Find(id)) focus_ = id;
}
void FakeDialogWindow::SetCheck(int id, bool checked) {
  if (Control* c = FindMutable(id)) c->checked = checked;
}
bool FakeDialogWindow::IsChecked(int id) const {
  const Control* c = Find(id);
  return c && c->checked;
}

int FakeDialogWindow::ItemCount(int id) const {
  const Control* c = Find(id);
  return c ? static_cast<int>(c->items.size()) : 0;
}

int FakeDialogWindow::InsertItem(int id, int index, std::u16string_view text, std::intptr_t data, int image) {
  Control* c = FindMutable(id);
  if (!c) return -1;
  int n = static_cast<int>(c->items.size());
  // An index that is out of range appends the item: with 3 items, index -1 or 7 becomes 3.
  if (index < 0 || index > n) index = n;
  c->items.insert(c->items.begin() + index, Item{std::u16string(text), data, image});
  // The selection keeps to its item: with item 1 selected, inserting at 0 moves the selection to
  // 2. A selection of -1 stays -1.
  if (c->selection >= index) ++c->selection;
  return index;
}

bool FakeDialogWindow::DeleteItem(int id, int index) {
  Control* c = FindMutable(id);
  if (!c || index < 0 || index >= static_cast<int>(c->items.size())) return false;
  c->items.erase(c->items.begin() + index);
  // Deleting any item clears the selection.
  c->selection = -1;
  return true;
}

void FakeDialogWindow::ClearItems(int id) {
  if (Control* c = FindMutable(id)) {
    c->items.clear();
    c->selection = -1;
  }
}

std::u16string FakeDialogWindow::ItemText(int id, int index) const {
  const Control* c = Find(id);
  if (!c || index < 0 || index >= static_cast<int>(c->items.size())) return {};
  return c->items[index].text;
}

std::intptr_t FakeDialogWindow::ItemData(int id, int index) const {
  const Control* c = Find(id);
  if (!c || index < 0 || index >= static_cast<int>(c->items.size())) return 0;
  return c->items[index].data;
}

void FakeDialogWindow::SetItemData(int id, int index, std::intptr_t data) {
  Control* c = FindMutable(id);
  if (!c || index < 0 || index >= static_cast<int>(c->items.size())) return;
  c->items[index].data = data;
}

void FakeDialogWindow::MarkItemText(int id, int index, int start, int length) {
  Control* c = FindMutable(id);
  if (!c || index < 0 || index >= static_cast<int>(c->items.size())) return;
  c->items[index].markStart = start;
  c->items[index].markLength = length;
}

void FakeDialogWindow::SelectItem(int id, int index) {
  Control* c = FindMutable(id);
  if (!c) return;
  c->selection = (index >= 0 && index < static_cast<int>(c->items.size())) ? index : -1;
}

int FakeDialogWindow::SelectedItem(int id) const {
  const Control* c = Find(id);
  return c ? c->selection : -1;
}

std::intptr_t FakeDialogWindow::Send(const Message& m) {
  // Once the dialog has ended, only WM_DESTROY gets through, so Run's final destroy still reaches
  // the procedure.
  if (ended_ && m.id != WM_DESTROY) return 0;
  return procedure_ ? procedure_(this, m) : 0;
}

void FakeDialogWindow::Command(int id, int code) { Send({WM_COMMAND, MakeCommandParam(id, code), id}); }

bool FakeDialogWindow::SetFullScreen() {
  fullScreen = true;
  clientSize = screenSize;
  // The procedure is told the new client size, which is the screen size, through WM_SIZE.
  Send({WM_SIZE, 0, MakePointParam(clientSize.width, clientSize.height)});
  return true;
}

bool FakeDialogWindow::ShowSoftKeys(const MenuBarTemplate& bar) {
  softKeys = bar;
  hasSoftKeys = true;
  return true;
}

bool FakeDialogWindow::FocusIsEdit() const {
  const Control* c = Find(focus_);
  return c && c->layout.kind == ControlKind::kEdit;
}

void FakeDialogWindow::BackspaceInFocusedEdit() {
  Control* c = FindMutable(focus_);
  if (!c || c->layout.kind != ControlKind::kEdit || c->text.empty()) return;
  c->text.pop_back();
  Command(focus_, EN_CHANGE);
}

void FakeDialogWindow::MoveControl(int id, const Rect& r) {
  if (Find(id)) moved[id] = r;
}

void FakeDialogWindow::PressEscape() {
  if (ended_) return;
  if (backOverridden) {
    // When the back key is overridden, Escape arrives as a WM_HOTKEY with VK_TBACK in the high
    // word of lParam instead of an IDCANCEL command.
    Send({WM_HOTKEY, 0, static_cast<std::intptr_t>(VK_TBACK << 16)});
  } else {
    Command(IDCANCEL_ID, 0);
  }
}

bool FakeDialogWindow::PressLeftSoftKey() {
  if (ended_ || !hasSoftKeys) return false;
  Command(softKeys.left.command, 0);
  return true;
}

namespace {
bool MenuHas(const std::vector<MenuItemTemplate>& menu, int id) {
  for (const MenuItemTemplate& item : menu) {
    // Popups are searched recursively, and an id of 0 never matches.
    if (item.IsPopup() ? MenuHas(item.items, id) : item.id == id && id != 0) return true;
  }
  return false;
}
}  // namespace

bool FakeDialogWindow::ChooseSoftKeyItem(int id) {
  if (ended_ || !hasSoftKeys) return false;
  // A bar of two plain keys carries its right key's command itself.
  if (!(softKeys.menu.empty() ? softKeys.right.command == id : MenuHas(softKeys.menu, id))) return false;
  Command(id, 0);
  return true;
}

void FakeDialogWindow::Click(int id) {
  Control* c = FindMutable(id);
  if (ended_ || !c || !c->visible || !c->enabled) return;
  // The check box is toggled before BN_CLICKED is sent, so the handler already sees the new state.
  if (c->layout.kind == ControlKind::kCheckBox) c->checked = !c->checked;
  focus_ = id;
  Command(id, BN_CLICKED);
}

void FakeDialogWindow::Choose(int id, int index) {
  Control* c = FindMutable(id);
  if (ended_ || !c || !c->visible || !c->enabled) return;
  // The notification is sent even when the index is out of range, in which case the selection is
  // -1.
  SelectItem(id, index);
  focus_ = id;
  switch (c->layout.kind) {
    case ControlKind::kListBox: Command(id, LBN_SELCHANGE); break;
    case ControlKind::kComboBox:
    case ControlKind::kSpinList: Command(id, CBN_SELCHANGE); break;
    case ControlKind::kListView: {
      NotifyHeader h{id, LVN_ITEMCHANGED};
      // h lives on the stack, so the pointer in lParam is valid only during this Send.
      Send({WM_NOTIFY, static_cast<std::uintptr_t>(id), reinterpret_cast<std::intptr_t>(&h)});
      break;
    }
    default: break;
  }
}

void FakeDialogWindow::DoubleClick(int id, int index) {
  Control* c = FindMutable(id);
  if (ended_ || !c || !c->visible || !c->enabled) return;
  Choose(id, index);
  // If the handler for the selection change ended the dialog, no double-click notification
  // follows.
  if (ended_) return;
  if (c->layout.kind == ControlKind::kListView) {
    NotifyHeader h{id, NM_DBLCLK};
    Send({WM_NOTIFY, static_cast<std::uintptr_t>(id), reinterpret_cast<std::intptr_t>(&h)});
  } else if (c->layout.kind == ControlKind::kListBox) {
    Command(id, LBN_DBLCLK);
  }
}

void FakeDialogWindow::ClickEmpty(int id) {
  Control* c = FindMutable(id);
  if (ended_ || !c || !c->visible || !c->enabled) return;
  // The selection is cleared without any notification.
  c->selection = -1;
  focus_ = id;
}

void FakeDialogWindow::Type(int id, std::u16string_view text) {
  Control* c = FindMutable(id);
  if (ended_ || !c || c->layout.kind != ControlKind::kEdit || !c->visible || !c->enabled) return;
  // The whole text is replaced rather than appended to, then EN_CHANGE is sent.
  SetText(id, text);
  focus_ = id;
  Command(id, EN_CHANGE);
}

std::vector<const FakeDialogWindow::Control*> FakeDialogWindow::Labels() const {
  std::vector<const Control*> labels;
  for (const Control& c : controls_)
    if (c.layout.kind == ControlKind::kStatic) labels.push_back(&c);
  return labels;
}

std::vector<std::u16string> FakeDialogWindow::Items(int id) const {
  std::vector<std::u16string> out;
  if (const Control* c = Find(id))
    for (const Item& i : c->items) out.push_back(i.text);
  return out;
}

int FakeDialogHost::Run(const DialogTemplate& dialog, DialogProc procedure, std::intptr_t initParam, DialogWindow*) {
  // Returns -1 without ever calling the procedure.
  if (failCreate) return -1;
  FakeDialogWindow window(dialog, procedure);
  FakeDialogWindow* outer = current;
  current = &window;
  ++depth_;
  RunRecord record;
  record.templateId = dialog.id;
  record.depth = depth_;
  window.Send({WM_SETFONT, 0, 0});
  window.Send({WM_INITDIALOG, 0, initParam});
  // A dialog that ends during WM_INITDIALOG counts as not shown and does not use up a script.
  record.shown = !window.Ended();
  if (record.shown) {
    // Each shown dialog takes the next script in order. An empty script is still used up.
    if (!scripts.empty()) {
      Script script = std::move(scripts.front());
      scripts.pop_front();
      if (script) script(window);
    }
    // A dialog the script left open gets Escape. If the procedure ignores that, it is ended with
    // IDCANCEL.
    if (!window.Ended()) window.PressEscape();
    if (!window.Ended()) window.End(IDCANCEL);
  }
  // The state is recorded before WM_DESTROY, so it is what the user last saw.
  record.caption = window.Caption();
  for (const DialogControl& c : dialog.controls)
    if (c.id != kStaticControlId) record.texts[c.id] = window.GetText(c.id);
  for (const FakeDialogWindow::Control* label : window.Labels())
    record.labels.emplace_back(label->text, label->layout.align);
  for (const DialogControl& c : dialog.controls)
    if (c.kind == ControlKind::kProgress) record.progress[c.id] = window.Progress(c.id);
  record.timerFirings = window.TimerFirings();
  for (const DialogControl& c : dialog.controls)
    if (c.kind == ControlKind::kListView || c.kind == ControlKind::kListBox || c.kind == ControlKind::kComboBox ||
        c.kind == ControlKind::kSpinList)
      record.items[c.id] = window.Items(c.id);
  window.Send({WM_DESTROY, 0, 0});
  record.result = window.Result();
  --depth_;
  // Restoring the outer window lets a nested Run return the test to the dialog that opened it.
  current = outer;
  runs.push_back(std::move(record));
  return window.Result();
}

}  // namespace lrx
