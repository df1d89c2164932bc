// mimeapps.list files as desktops leave them: none, one that names other
// programs for the types, groups in other orders and twice, keys with
// spaces, Windows line ends, blank lines that close a group, the program's
// own lines already there, and no line end at the end.
#include <string>

#include "fuzz/seeds/Seeds.h"

namespace {

lrx::fuzz::SeedBytes Text(const std::string& s) { return lrx::fuzz::SeedBytes(s.begin(), s.end()); }

}  // namespace

LRX_FUZZ_SEEDS(mimeapps) {
  seeds.Add("other-programs", Text("[Default Applications]\napplication/lrx=other.desktop;\ntext/plain=gedit.desktop;\n"
                                   "\n[Added Associations]\napplication/lrp=other.desktop;lrxppc.desktop;\n"));
  seeds.Add("added-first", Text("[Added Associations]\nimage/png=eog.desktop;\n\n[Removed Associations]\n"
                                "application/lrx=old.desktop;\n"));
  seeds.Add("twice", Text("[Default Applications]\ntext/html=firefox.desktop;\n[Default Applications]\n"
                          "application/lrx=second.desktop;\n"));
  seeds.Add("spaced-keys", Text("  [Default Applications]  \n application/lrx = a.desktop;b.desktop;\n"
                                "\tapplication/lrp\t=\n#application/lrx=comment.desktop;\n\n\n"));
  seeds.Add("crlf", Text("[Default Applications]\r\napplication/lrx=a.desktop;\r\nx/y=z.desktop;\r\n\r\n"));
  seeds.Add("ours-already", Text("[Default Applications]\napplication/lrx=lrxppc.desktop;\n"
                                 "application/lrp=lrxppc.desktop;\n"));
  seeds.Add("duplicates", Text("[Default Applications]\napplication/lrx=a.desktop;\napplication/lrx=b.desktop;\n"
                               "application/lrx=lrxppc.desktop;\n"));
  seeds.Add("no-line-end", Text("[Default Applications]\napplication/lrp=a.desktop;"));
  seeds.Add("header-only", Text("[Default Applications]"));
  seeds.Add("not-a-list", Text(std::string("\x00\xff[\n=\n[]\n===\n", 12)));
}
