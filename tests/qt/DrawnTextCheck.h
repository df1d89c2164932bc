#pragma once
// Text that a frame does not show whole: cut by the clip it was drawn with,
// or covered by what was drawn over it afterwards. Every text drawn into the
// frame while the check is installed is kept with the pixels it inked; a
// text whose ink reaches past its clip, or one of whose inked pixels differs
// when the frame is done, is a fault. Another text drawn later with a clip
// over those pixels draws that place again and takes them over.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "engine/FileIO.h"
#include "platform/Surface.h"
#include "platform/qt/QtFontEngine.h"

namespace lrx::test {

class DrawnTextCheck {
 public:
  explicit DrawnTextCheck(const Surface& frame) : frame_(frame) {
    QtFontEngine::SetDrawnTextHook([this](const QtFontEngine::DrawnText& t) { Record(t); });
  }
  ~DrawnTextCheck() { QtFontEngine::SetDrawnTextHook(nullptr); }
  DrawnTextCheck(const DrawnTextCheck&) = delete;
  DrawnTextCheck& operator=(const DrawnTextCheck&) = delete;

  // Forgets what was drawn before: call before the frame is drawn.
  void Start() { seen_.clear(); }
  // A line for each text of the frame that is not shown whole.
  std::vector<std::string> Faults() const {
    std::vector<std::string> faults;
    for (const Seen& s : seen_) {
      const Rect& i = s.ink;
      const Rect& c = s.clip;
      if (i.left < c.left || i.top < c.top || i.right > c.right || i.bottom > c.bottom) {
        faults.push_back("\"" + ToUtf8(s.text) + "\" cut: its ink " + Show(i) + " reaches past its clip " + Show(c));
      } else if (const Rect changed = Changed(s); !changed.Empty()) {
        faults.push_back("\"" + ToUtf8(s.text) + "\" at " + Show(i) + " covered by what was drawn after it over " +
                         Show(changed));
      }
    }
    return faults;
  }

  // The texts whose ink lies partly inside the rectangle (in the frame's
  // coordinates), each with its ink box.
  std::vector<std::string> Under(const Rect& r) const {
    std::vector<std::string> under;
    for (const Seen& s : seen_) {
      const Rect& i = s.ink;
      if (i.right <= r.left || r.right <= i.left || i.bottom <= r.top || r.bottom <= i.top) continue;
      under.push_back("\"" + ToUtf8(s.text) + "\" at " + Show(i));
    }
    return under;
  }

  // The ink box of the text's last drawing; empty when it was not drawn.
  Rect InkOf(std::u16string_view text) const {
    for (auto s = seen_.rbegin(); s != seen_.rend(); ++s)
      if (s->text == text) return s->ink;
    return Rect{};
  }

  // The least contrast a drawing of the text had with what it was drawn on
  // (the ratio of the lighter colour's relative luminance to the darker's,
  // each + 0.05); 0 when it was not drawn.
  double ContrastOf(std::u16string_view text) const {
    double least = 0;
    for (const Seen& s : seen_) {
      if (s.text != text) continue;
      const double c = Contrast(s.color, s.under);
      least = least == 0 ? c : std::min(least, c);
    }
    return least;
  }
  // What large text needs to be read.
  static constexpr double kLegibleContrast = 3.0;

 private:
  struct Seen {
    std::u16string text;
    Rect clip, ink;
    ColorRef color, under;
    std::vector<Point> inked;
    std::vector<ColorRef> colours;
  };

  static double Luminance(ColorRef c) {
    double l = 0;
    const double weights[3] = {0.2126, 0.7152, 0.0722};  // red, green, blue
    for (int k = 0; k < 3; ++k) {
      const double v = static_cast<double>((c >> (8 * k)) & 0xFF) / 255.0;
      l += weights[k] * (v <= 0.03928 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4));
    }
    return l;
  }
  static double Contrast(ColorRef a, ColorRef b) {
    const double la = Luminance(a), lb = Luminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
  }

  void Record(const QtFontEngine::DrawnText& t) {
    if (t.surface != &frame_ || t.ink.Empty()) return;
    // A text drawn where another was (a highlighted word over its line) is
    // that place drawn again: the earlier text's pixels there are its.
    for (Seen& s : seen_) {
      for (std::size_t k = s.inked.size(); k-- > 0;) {
        if (!t.clip.Contains(s.inked[k].x, s.inked[k].y)) continue;
        s.inked.erase(s.inked.begin() + static_cast<std::ptrdiff_t>(k));
        s.colours.erase(s.colours.begin() + static_cast<std::ptrdiff_t>(k));
      }
    }
    seen_.push_back(Seen{t.text, t.clip, t.ink, t.color, t.under, t.inked, Colours(t.inked)});
  }
  // The box of the inked pixels that have another colour now.
  Rect Changed(const Seen& s) const {
    Rect r{frame_.width, frame_.height, 0, 0};
    for (std::size_t k = 0; k < s.inked.size(); ++k) {
      const Point& p = s.inked[k];
      if (frame_.Get(p.x, p.y) == s.colours[k]) continue;
      r = Rect{std::min(r.left, p.x), std::min(r.top, p.y), std::max(r.right, p.x + 1), std::max(r.bottom, p.y + 1)};
    }
    return r;
  }
  std::vector<ColorRef> Colours(const std::vector<Point>& points) const {
    std::vector<ColorRef> c;
    for (const Point& p : points) c.push_back(frame_.Get(p.x, p.y));
    return c;
  }
  static std::string Show(const Rect& r) {
    std::ostringstream o;
    o << "(" << r.left << "," << r.top << ")-(" << r.right << "," << r.bottom << ")";
    return o.str();
  }

  const Surface& frame_;
  std::vector<Seen> seen_;
};

}  // namespace lrx::test
