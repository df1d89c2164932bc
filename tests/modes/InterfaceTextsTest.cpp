/*
 * Checks the interface text table. Fixed strings sit at their indices, while unused slots and
 * out-of-range indices give an empty string rather than null. The About text and two download
 * prompts are built from fields of the current profile.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/FileIO.h"
#include "modes/InterfaceTexts.h"
#include "modes/Profile.h"

namespace lrx {
namespace {

TEST(InterfaceTexts, TextsAtTheirIndices) {
  struct Case {
    int index;
    const char16_t* text;
  };
  // Each case pairs an index with its expected text; an empty expected text covers gaps inside the
  // table, negative indices and indices past its end alike.
  const Case cases[] = {
      {2, u"删除此课件？"},
      {3, u"为方便查找课件.\n是否将此课件保存到指定目录?"},
      {13, u"学习复习笔记全部"},
      {15, u"√×"},
      {18, u"当前卷子共%u道题,%u分.\n\n您选了%u道题,正确%u道,得分%u."},
      {19, u"请先在主界面\"珑典设置\"字典课件!"},
      {24, u"\n操作失败！"},
      {35, u"正在录音．．"},
      {40, u"清除记录将删除学习、复习、笔记等信息！是否继续？"},
      {44, u"搜索..."},
      {80, u"书签添加失败!最多100个书签!"},
      {86, u"选择目录"},
      // Unused slots and indices out of range.
      {0, u""},
      {4, u""},
      {49, u""},
      {74, u""},
      {-1, u""},
      {89, u""},
      {1000, u""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.index);
    const char16_t* text = InterfaceText(c.index);
    // The null check comes first because building a std::u16string from a null pointer is
    // undefined.
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(std::u16string(text), std::u16string(c.text));
  }
}

TEST(InterfaceTexts, ServiceTextsComeFromTheProfile) {
  const Profile& p = CurrentProfile();
  std::u16string about = InterfaceText(75);
  EXPECT_NE(about.find(FromUtf8(p.makerName)), std::u16string::npos);
  EXPECT_NE(about.find(FromUtf8(p.downloadAddress)), std::u16string::npos);
  EXPECT_NE(about.find(FromUtf8(p.serviceTelephone)), std::u16string::npos);
  EXPECT_NE(about.find(FromUtf8(p.serviceEmail)), std::u16string::npos);
  // The About command completes everything behind the version label with
  // "2.1.1.0 (001)" in a 126-character buffer.
  std::size_t label = about.find(u"程序版本：");
  ASSERT_NE(label, std::u16string::npos);
  EXPECT_LE(label + 5 + 13 + 1, 126u);
  // No line break may follow the label, so nothing the profile adds can sit after the completed
  // version.
  EXPECT_EQ(about.find(u'\n', label), std::u16string::npos);

  EXPECT_EQ(std::u16string(InterfaceText(87)),
            u"当前语音库中无此单词信息，请登陆" + FromUtf8(p.serviceWapAddress) + u"下载更全的附件库。");
  EXPECT_EQ(std::u16string(InterfaceText(88)), u"当前珑典没有你要查询的单词，请登陆" + FromUtf8(p.serviceWebAddress) +
                                                   u"免费下载附件库（支持上万单词查询和发音）或其它珑典课件。");
  // Built once: the same storage every time.
  EXPECT_EQ(InterfaceText(75), InterfaceText(75));
}

}  // namespace
}  // namespace lrx
