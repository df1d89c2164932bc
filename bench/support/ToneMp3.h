#pragma once
// A sweeping tone with noise as a 44.1 kHz stereo MP3 at 128 kbit/s, made with
// sox and lame in a temporary folder that is removed at exit.
#include <string>

namespace lrx::bench {

// The path of the file, made on first use; empty when sox or lame failed.
std::string MakeToneMp3(int seconds);

}  // namespace lrx::bench
