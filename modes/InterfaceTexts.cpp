/*
 * Maps an interface-text index to its string. Three indices are built on first request from the
 * current profile's maker and service fields. The other texts come from a fixed table that is
 * scanned on each call, and any other index gives an empty string. Built strings are kept in a
 * static map, so every pointer returned stays valid for the life of the program.
 */
#include "modes/InterfaceTexts.h"

#include <array>
#include <map>
#include <string>

#include "engine/FileIO.h"
#include "modes/Profile.h"

namespace lrx {

namespace {

// Pairs a slot index with its text; the lookup scans the whole table, so entry order does not
// matter.
struct FixedText {
  int index;
  const char16_t* text;
};

// The texts in use; every other slot is empty.
constexpr FixedText kFixedTexts[] = {
    {2, u"删除此课件？"},
    {3, u"为方便查找课件.\n是否将此课件保存到指定目录?"},
    {5, u"有可以复习的单词,复习吗?"},
    {8, u"说明："},
    {9, u"例句："},
    {10, u"同义词："},
    {11, u"反义词："},
    {12, u"学习完毕"},
    {13, u"学习复习笔记全部"},
    {14, u"ABCD"},
    {15, u"√×"},
    {18, u"当前卷子共%u道题,%u分.\n\n您选了%u道题,正确%u道,得分%u."},
    {19, u"请先在主界面\"珑典设置\"字典课件!"},
    {20, u"请先在主界面设置字典！"},
    {21, u"没有书签！"},
    {24, u"\n操作失败！"},
    {28, u"打开配置文件失败！"},
    {29, u"内存不足！"},
    {30, u"没有可复习的单词"},
    {31, u"复习完毕"},
    {32, u"您没有添加笔记"},
    {33, u"笔记学习完毕"},
    {35, u"正在录音．．"},
    {36, u"播放录音．．"},
    {37, u"录音播放停止！"},
    {38, u"启动录音失败！"},
    {39, u"无录音数据，请重新录音！"},
    {40, u"清除记录将删除学习、复习、笔记等信息！是否继续？"},
    {41, u"选课件"},
    {42, u"选择章节"},
    {43, u"书签"},
    {44, u"搜索..."},
    {45, u"无此内容!"},
    {46, u"选择卷子"},
    {47, u"珑典设置"},
    {48, u"播放原音．．"},
    {79, u"书签添加成功!"},
    {80, u"书签添加失败!最多100个书签!"},
    {81, u"没有可用课件！"},
    {82, u"没有其它可用课件!"},
    {83, u"没有珑典课件!"},
    {84, u"添加笔记成功!"},
    {85, u"删除笔记成功!"},
    {86, u"选择目录"},
};

// These indices are served from the profile, not the table; none of them appears in kFixedTexts,
// so the switch below is their only source.
constexpr int kAboutText = 75;
constexpr int kNoPronunciationText = 87;
constexpr int kWordNotFoundText = 88;

// The texts that carry the maker's lines and the service addresses, built
// from the build's profile the first time one of them is asked for. They live
// as long as the program.
struct ServiceTexts {
  std::u16string about;
  std::u16string noPronunciation;
  std::u16string wordNotFound;
};

// Keyed by the profile's address, so each profile builds its texts once. Inserting into a std::map
// leaves existing nodes in place, and the stored strings are never changed afterwards, so c_str
// pointers handed out earlier stay valid.
const ServiceTexts& ServiceTextsOf(const Profile& p) {
  static std::map<const Profile*, ServiceTexts> built;
  auto it = built.find(&p);
  if (it != built.end()) return it->second;
  ServiceTexts t;
  // Each profile field is converted from UTF-8 and joined between fixed labels, one per line.
  t.about = FromUtf8(p.makerName) + u"\n课件下载：" + FromUtf8(p.downloadAddress) + u"\n客服电话：" +
            FromUtf8(p.serviceTelephone) + u"\n客服邮箱：" + FromUtf8(p.serviceEmail) + u"\n程序版本：0.0.0.0";
  t.noPronunciation = u"当前语音库中无此单词信息，请登陆" + FromUtf8(p.serviceWapAddress) + u"下载更全的附件库。";
  t.wordNotFound = u"当前珑典没有你要查询的单词，请登陆" + FromUtf8(p.serviceWebAddress) +
                   u"免费下载附件库（支持上万单词查询和发音）或其它珑典课件。";
  return built.emplace(&p, std::move(t)).first->second;
}

}  // namespace

const char16_t* InterfaceText(int index) {
  // Checked before anything else, so -1 or kInterfaceTextCount returns the empty string without
  // building the profile texts.
  if (index < 0 || index >= kInterfaceTextCount) return u"";
  switch (index) {
    case kAboutText: return ServiceTextsOf(CurrentProfile()).about.c_str();
    case kNoPronunciationText: return ServiceTextsOf(CurrentProfile()).noPronunciation.c_str();
    case kWordNotFoundText: return ServiceTextsOf(CurrentProfile()).wordNotFound.c_str();
    default: break;
  }
  // Any in-range index missing from the table, such as 4, falls through to the empty string.
  for (const FixedText& t : kFixedTexts) {
    if (t.index == index) return t.text;
  }
  return u"";
}

}  // namespace lrx
