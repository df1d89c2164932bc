#pragma once
// The names of a parameterised test's runs over the profiles.
#include <cctype>
#include <string>

#include "modes/Profile.h"

namespace lrx::test {

// The profile's program and name, every character but a letter or a digit
// as '_': "lrxsp_176x220".
inline std::string ProfileTestName(const Profile& profile) {
  std::string n = std::string(profile.program) + "_" + profile.name;
  for (char& c : n)
    if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
  return n;
}

inline const Profile& ParamProfile(const Profile* profile) { return *profile; }
inline const Profile& ParamProfile(const Profile& (*profile)()) { return profile(); }

// The last argument of INSTANTIATE_TEST_SUITE_P over profiles given as
// pointers or as the functions that return them.
struct NameOfProfile {
  template <typename Info>
  std::string operator()(const Info& info) const {
    return ProfileTestName(ParamProfile(info.param));
  }
};

}  // namespace lrx::test
