// The seam's contract, a table of cases (tests/support/seam_contract.cc),
// run against the native twin and, built with MinGW-w64, against the Win32
// twin under Wine.
#include <gtest/gtest.h>

#include <cstdlib>
#include <iostream>
#include <string>

#include "harness.h"

namespace bb {
namespace {

TEST(SeamContract, HoldsForThisBuildsTwin) {
  Scratch s;
  Result r;
  if (OnWine()) {
    r = s.RunWindowsHelper("seam_contract.exe", {WindowsPath(s.Path("contract"))});
  } else {
    const char* program = std::getenv("VELKORAN_SEAM_CONTRACT");
    if (program == nullptr || *program == '\0') GTEST_SKIP() << "VELKORAN_SEAM_CONTRACT is not set";
    r = s.RunProgram(program, {s.Path("contract")});
  }
  EXPECT_EQ(r.status, 0) << r.out;
  EXPECT_NE(r.out.find(" checks, 0 failed"), std::string::npos) << r.out;
  std::cout << r.out;
}

}  // namespace
}  // namespace bb
