/*
 * Drives ListSource against a fake platform and a temporary storage tree. A list is opened with
 * Init, which returns its item count, and filled through a callback sink by Enumerate. Activate
 * then reorders, deletes or applies items, and Free releases the source. The sink's calls are
 * replayed into SinkLog, so the list the user would see can be compared after each step.
 * Dictionary settings and confirmations go through the configuration file and the fake's queued
 * message-box answers.
 */
#include <gtest/gtest.h>

#include <memory>

#include "engine/FileIO.h"
#include "fixtures/CoursewareBuilder.h"
#include "fixtures/StorageTree.h"
#include "modes/AppContext.h"
#include "modes/ConfigFile.h"
#include "modes/CoursewareCatalog.h"
#include "modes/ListSource.h"

namespace lrx {
namespace {

using test::Bytes;

// Builds a courseware image from a kind, a title and a number, with a 16-byte zero body; only the
// header matters to the lists.
Bytes Courseware(int kind, std::u16string title, std::uint32_t number) {
  test::HeaderFields f;
  f.kind = static_cast<std::uint8_t>(kind);
  f.title = std::move(title);
  f.number = number;
  return test::BuildCourseware(f, Bytes(16, 0));
}

// What the sink was told, as a list of items.
struct SinkLog {
  std::vector<std::u16string> items;
  // Replays the sink protocol as seen here. Non-null text appends an item. Null text with a
  // non-zero length removes the item whose index travels in the item pointer. Null text, zero
  // length and an item insert that CatalogEntry at its groupPosition. All empty clears the list.
  static int Sink(const char16_t* text, int length, void* item, void* user) {
    auto* log = static_cast<SinkLog*>(user);
    if (text) {
      log->items.emplace_back(text, static_cast<std::size_t>(length));
    } else if (length != 0) {
      log->items.erase(log->items.begin() + reinterpret_cast<std::intptr_t>(item));
    } else if (item) {
      auto* e = static_cast<CatalogEntry*>(item);
      log->items.insert(log->items.begin() + e->groupPosition, std::u16string(e->title, e->titleLength));
    } else {
      log->items.clear();
    }
    return 1;
  }
};

class ListSourceTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The platform is installed before the tree is built, because the tree creates its folders and
    // files through it.
    SetPlatform(&fake);
    tree = std::make_unique<test::StorageTree>(fake, std::vector<std::string>{});
    lib = tree->Folder(tree->Documents() + "/Lexora") + "/";
    app = std::make_unique<AppContext>();
    app->configFile = OpenOrCreateFileForWriting(tree->Root() + "lrx.cfg");
    // Dictionary settings are read from and written to this file, so it must be initialised
    // (result 1) before any list source runs.
    ASSERT_EQ(CheckOrInitialiseConfigFile(app->configFile), 1);
  }
  void TearDown() override {
    CloseFile(app->configFile);
    SetPlatform(nullptr);
  }
  FakePlatform fake;
  std::unique_ptr<test::StorageTree> tree;
  std::string lib;
  std::unique_ptr<AppContext> app;
};

// Kinds 3 and 7 form two groups, giving six items; the kind-2 file is left out. Applying the order
// D4 D1 D2 D3 | V2 V1 stores the first three of the first group in slots 0 to 2 and V2 in slot 3,
// so D3 is dropped.
TEST_F(ListSourceTest, DictionaryListMovesWithinGroupsAndAppliesAtMostThree) {
  tree->File(lib + "d1.lrx", Courseware(3, u"D1", 1));
  tree->File(lib + "d2.lrx", Courseware(3, u"D2", 2));
  tree->File(lib + "d3.lrx", Courseware(3, u"D3", 3));
  tree->File(lib + "d4.lrx", Courseware(3, u"D4", 4));
  tree->File(lib + "v1.lrx", Courseware(7, u"V1", 5));
  tree->File(lib + "v2.lrx", Courseware(7, u"V2", 6));
  tree->File(lib + "r.lrx", Courseware(2, u"R", 7));  // not a dictionary
  ListSource s;
  SinkLog log;
  ASSERT_EQ(ListSource::Init(app.get(), &s, &SinkLog::Sink, &log, kListDictionaries, 0), 6);
  EXPECT_EQ(s.title, u"珑典设置");
  ListSource::Enumerate(&s);
  ASSERT_EQ(log.items, (std::vector<std::u16string>{u"D1", u"D2", u"D3", u"D4", u"V1", u"V2"}));

  EXPECT_EQ(ListSource::Activate(&s, 4, 0, 1), 0);  // the first library is already first
  EXPECT_EQ(ListSource::Activate(&s, 3, 0, 1), 0);  // D4 to the top of the dictionaries
  EXPECT_EQ(ListSource::Activate(&s, 5, 0, 1), 0);  // V2 to the top of the libraries
  EXPECT_EQ(log.items, (std::vector<std::u16string>{u"D4", u"D1", u"D2", u"D3", u"V2", u"V1"}));
  EXPECT_EQ(ListSource::Activate(&s, 0, 0, 1), 0);  // a positive action on item 0 is refused
  EXPECT_EQ(ListSource::Activate(&s, 0, 0, 0), 1);  // apply
  ListSource::Free(&s);

  // Null arguments load the stored settings so their slots can be checked against the applied
  // order.
  DictionarySettings* stored = LoadOrSaveDictionarySettings(app.get(), nullptr, nullptr);
  ASSERT_NE(stored, nullptr);
  auto path = [](const CoursewareRef& r) { return ToUtf8(std::u16string_view(r.path, r.pathLength)); };
  EXPECT_EQ(path(stored->slots[0]), lib + "d4.lrx");
  EXPECT_EQ(path(stored->slots[1]), lib + "d1.lrx");
  EXPECT_EQ(path(stored->slots[2]), lib + "d2.lrx");
  EXPECT_EQ(path(stored->slots[3]), lib + "v2.lrx");
  LoadOrSaveDictionarySettings(app.get(), stored, nullptr);
}

// An action of -1 deletes the item once the queued IDYES answers the confirmation. Deleting the
// only item removes it through the sink and leaves nothing for a later open.
TEST_F(ListSourceTest, CoursewareListReportsDeletesAndTheResultWord) {
  tree->File(lib + "a.lrx", Courseware(2, u"A", 1));
  ListSource s;
  SinkLog log;
  ASSERT_EQ(ListSource::Init(app.get(), &s, &SinkLog::Sink, &log, kListCoursewares, 0), 1);
  EXPECT_EQ(s.countOrResult, kListNothingOpened);
  ListSource::Enumerate(&s);
  fake.boxAnswers = {IDYES};
  EXPECT_EQ(ListSource::Activate(&s, 0, 0, -1), 1);  // the list is now empty
  EXPECT_TRUE(log.items.empty());
  EXPECT_EQ(ListSource::Activate(&s, 0, 0, 1), 0);  // nothing left to open
  ListSource::Free(&s);
  ListSource::Free(&s);  // twice is safe

  EXPECT_EQ(ListSource::Init(app.get(), &s, &SinkLog::Sink, &log, 9, 0), 0);              // no such list
  EXPECT_EQ(ListSource::Init(app.get(), &s, &SinkLog::Sink, &log, kListChapters, 0), 0);  // no view serves it
}

}  // namespace
}  // namespace lrx
