// Pictures in the formats coursewares and the program's resources hold:
// PNG (true colour, palette, grey, 16-bit, alpha, interlaced), GIF (plain,
// interlaced, transparent, animated) and JPEG (baseline, progressive, grey,
// CMYK), made by ImageMagick; and a BMP, a format the program does not need.
#include <string>

#include "fuzz/seeds/Seeds.h"

namespace {

// ImageMagick's convert, from a 16x12 picture to the output file.
lrx::fuzz::SeedBytes Convert(const std::string& picture, const std::string& options, const std::string& output) {
  return lrx::fuzz::MadeByTool("convert -size 16x12 " + picture + " " + options + " " + output,
                               output.substr(output.find(':') + 1));
}

}  // namespace

LRX_FUZZ_SEEDS(picture_decoder) {
  const std::string gradient = "gradient:red-blue";
  const std::string dot = "xc:none -fill green -draw 'circle 8,6 8,2'";
  seeds.Add("png-rgb", Convert(gradient, "", "png24:a.png"));
  seeds.Add("png-palette", Convert(gradient, "-colors 5", "png8:a.png"));
  seeds.Add("png-grey-16", Convert("gradient:", "-colorspace Gray -depth 16", "png:a.png"));
  seeds.Add("png-alpha", Convert(dot, "", "png32:a.png"));
  seeds.Add("png-interlaced", Convert(gradient, "-interlace PNG", "png24:a.png"));
  seeds.Add("gif", Convert(gradient, "", "gif:a.gif"));
  seeds.Add("gif-interlaced", Convert(gradient, "-interlace GIF", "gif:a.gif"));
  seeds.Add("gif-transparent", Convert(dot, "", "gif:a.gif"));
  seeds.Add("gif-animated", Convert("xc:red xc:blue", "-delay 10", "gif:a.gif"));
  seeds.Add("jpeg", Convert(gradient, "-quality 80", "jpg:a.jpg"));
  seeds.Add("jpeg-progressive", Convert(gradient, "-interlace JPEG", "jpg:a.jpg"));
  seeds.Add("jpeg-grey", Convert(gradient, "-colorspace Gray", "jpg:a.jpg"));
  seeds.Add("jpeg-cmyk", Convert(gradient, "-colorspace CMYK", "jpg:a.jpg"));
  seeds.Add("bmp", Convert(gradient, "", "bmp:a.bmp"));
}
