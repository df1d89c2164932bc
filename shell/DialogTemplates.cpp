/*
 * Builds the program's dialog templates as data, keyed by resource id, the first time one is
 * looked up. Templates registered with AddDialogTemplate shadow the built-in ones of the same id.
 * Only their pointers are kept, so the caller keeps them alive. Ctl and RightLabel are shorthands
 * for MakeControl used in the tables.
 */
#include "shell/DialogTemplates.h"

#include <map>

namespace lrx {
namespace {

using K = ControlKind;

// Text defaults to empty and visibility to shown, so most table lines give only id, kind, position
// and size.
DialogControl Ctl(int id, K kind, int x, int y, int w, int h, std::u16string text = {}, bool visible = true) {
  return MakeControl(id, kind, x, y, w, h, std::move(text), visible);
}

// A label standing at the right of its box, against the field it names:
// the colons of a column of labels line up whatever the font.
DialogControl RightLabel(int x, int y, int w, int h, std::u16string text) {
  return Aligned(Ctl(kStaticControlId, K::kStatic, x, y, w, h, std::move(text)), TextAlign::kRight);
}

// Each entry gives the id, title, width, height and control list of one template. Positions are x,
// y, width, height in the template's own units.
std::map<int, DialogTemplate> BuiltIn() {
  std::map<int, DialogTemplate> t;
  // The tables as laid out by hand: one control per line.
  // clang-format off

  DialogTemplate list{IDD_COURSEWARE_LIST, u"选择课件", 138, 126, {}};
  // The id must match IDC_COURSEWARE_LIST. The five icons are in the order of
  // CoursewareKindImage's indexes 0 to 4, so reordering one means reordering the other.
  DialogControl view = Ctl(1019, K::kListView, 3, 1, 131, 105);
  view.imageIcons = {130, 131, 132, 128, 129};
  // The button ids match IDOK, IDC_DOWNLOAD and IDC_DELETE_COURSEWARE, the ids the list dialog's
  // OnCommand and OnOK handle.
  list.controls = {view, Ctl(1, K::kButton, 3, 111, 38, 14, u"打开课件"),
                   Ctl(40072, K::kButton, 50, 111, 38, 14, u"下载"),
                   Ctl(1008, K::kButton, 95, 111, 38, 14, u"删除课件")};
  t[list.id] = list;

  // The edit box, the check box and the second button start hidden (visible false). Only the list
  // box and the first button show at first.
  DialogControl edit = Ctl(1013, K::kEdit, 10, 38, 97, 14, {}, false);
  t[IDD_LIST_CHOOSER] = {IDD_LIST_CHOOSER, u"", 133, 133,
                         {Ctl(1009, K::kListBox, 2, 0, 127, 112),
                          Ctl(1012, K::kCheckBox, 14, 20, 88, 10, u"搜索全部章节", false), edit,
                          Ctl(1, K::kButton, 2, 116, 50, 14, u"确定"),
                          Ctl(1030, K::kButton, 79, 116, 50, 14, u"删除书签", false)}};

  // The labels end near x 57 and the combo boxes start at x 71, leaving a gap between each label
  // and its field.
  t[IDD_READING_SETTINGS] = {IDD_READING_SETTINGS, u"素樟设置", 122, 116,
                             {RightLabel(5, 13, 52, 8, u"行间距："),
                              RightLabel(7, 25, 50, 8, u"背景颜色："),
                              RightLabel(5, 39, 52, 8, u"外文颜色："),
                              RightLabel(7, 52, 50, 8, u"中文颜色："),
                              RightLabel(4, 66, 53, 8, u"阅读线颜色："),
                              Ctl(1003, K::kComboBox, 71, 10, 48, 66),
                              Ctl(1000, K::kComboBox, 71, 24, 48, 62),
                              Ctl(1001, K::kComboBox, 71, 36, 48, 55),
                              Ctl(1002, K::kComboBox, 71, 49, 48, 55),
                              Ctl(1005, K::kComboBox, 71, 64, 48, 53),
                              Ctl(1004, K::kCheckBox, 32, 83, 53, 10, u"使用大字体"),
                              Ctl(1, K::kButton, 31, 97, 50, 14, u"确定")}};

  t[IDD_LISTENING_SETTINGS] = {IDD_LISTENING_SETTINGS, u"丹枫设置", 123, 106,
                               {Ctl(1004, K::kCheckBox, 35, 7, 56, 10, u"使用大字体"),
                                RightLabel(17, 23, 36, 8, u"重复次数:"),
                                RightLabel(4, 39, 49, 8, u"句间延迟(秒):"),
                                RightLabel(17, 56, 36, 8, u"播放速度:"),
                                Ctl(1016, K::kComboBox, 59, 20, 60, 71),
                                Ctl(1017, K::kComboBox, 59, 36, 60, 52),
                                Ctl(1018, K::kComboBox, 59, 53, 60, 52),
                                Ctl(1, K::kButton, 37, 86, 50, 14, u"确定"),
                                RightLabel(17, 73, 36, 8, u"藏词比例:"),
                                Ctl(1015, K::kComboBox, 59, 71, 60, 52)}};

  // The plain labels carry id -1 because the code never addresses them.
  t[IDD_DICTIONARY_SETTINGS] = {IDD_DICTIONARY_SETTINGS, u"珑典设置", 136, 124,
                                {Ctl(-1, K::kStatic, 6, 0, 84, 8, u"发声词典:"),
                                 Ctl(1011, K::kComboBox, 3, 12, 129, 74),
                                 Ctl(-1, K::kStatic, 5, 28, 23, 8, u"字典:"),
                                 Ctl(1010, K::kListBox, 3, 42, 129, 64),
                                 Ctl(1, K::kButton, 3, 108, 38, 14, u"确定"),
                                 Ctl(1031, K::kButton, 49, 108, 38, 14, u"删除字典"),
                                 Ctl(1032, K::kButton, 94, 108, 38, 14, u"删除发音")}};

  // The keypad programs' dictionary settings: the choice of a pronunciation
  // library is a spin list, the soft keys stand for the buttons, and the
  // dictionary list's label says that only its first three are used.
  t[IDD_KEYPAD_DICTIONARY_SETTINGS] = {IDD_KEYPAD_DICTIONARY_SETTINGS, u"珑典设置", 190, 88,
                                       {Ctl(-1, K::kStatic, 6, 0, 114, 8, u"发声词典:"),
                                        Ctl(1011, K::kSpinList, 0, 11, 188, 9),
                                        Ctl(-1, K::kStatic, 5, 24, 132, 8, u"字典(顺序使用前3个):"),
                                        Ctl(1010, K::kListBox, 0, 36, 188, 50)}};

  // The progress box of a package's unpacking (shell/UnpackingDialog.h).
  t[IDD_UNPACKING] = {IDD_UNPACKING, u"解压课件包", 130, 62,
                      {Ctl(-1, K::kStatic, 6, 4, 118, 8, u"正在解压课件包："),
                       Ctl(1040, K::kStatic, 6, 15, 118, 8),
                       Ctl(1041, K::kProgress, 6, 27, 118, 11),
                       Ctl(2, K::kButton, 40, 44, 50, 14, u"取消")}};
  // clang-format on
  return t;
}

// The function-local static builds the table once, on the first call. The returned reference stays
// valid for the rest of the run, which is what lets FindDialogTemplate hand out pointers into it.
const std::map<int, DialogTemplate>& BuiltInTemplates() {
  static const std::map<int, DialogTemplate> templates = BuiltIn();
  return templates;
}

// It is created on first use, so it exists whenever AddDialogTemplate or FindDialogTemplate first
// runs.
std::map<int, const DialogTemplate*>& Added() {
  static std::map<int, const DialogTemplate*> added;
  return added;
}

}  // namespace

// Added templates are searched first, so a replacement wins over the built-in template of the same
// id. When neither map has the id, the result is nullptr.
const DialogTemplate* FindDialogTemplate(int id) {
  auto a = Added().find(id);
  if (a != Added().end()) return a->second;
  auto b = BuiltInTemplates().find(id);
  return b == BuiltInTemplates().end() ? nullptr : &b->second;
}

// A null pointer is ignored. A second add with the same id replaces the first.
void AddDialogTemplate(const DialogTemplate* dialog) {
  if (dialog) Added()[dialog->id] = dialog;
}

// After clearing, every lookup falls back to the built-in table.
void ClearAddedDialogTemplates() { Added().clear(); }

}  // namespace lrx
