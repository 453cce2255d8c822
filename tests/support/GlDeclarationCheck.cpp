// Linked into every test program by zirp_add_gtest: a test that makes a GL context
// must be declared GL in its CMakeLists.txt, because that declaration decides its
// leak checking and its rasteriser threads. ctest tells each test what it was
// declared (ZIRP_TEST_GL); a test declared without GL that loaded Mesa's driver
// fails here, at the end of its program, with the fix in the message.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <fstream>
#include <string>

namespace {

// Mesa's rendering driver is loaded when the first GL context is made.
bool GlDriverLoaded() {
    std::ifstream maps("/proc/self/maps");
    std::string line;
    while (std::getline(maps, line)) {
        if (line.find("_dri.so") != std::string::npos || line.find("libgallium") != std::string::npos) return true;
    }
    return false;
}

class GlDeclarationCheck : public ::testing::Environment {
public:
    void TearDown() override {
        const char* declared = std::getenv("ZIRP_TEST_GL");
        if (declared == nullptr || std::strcmp(declared, "0") != 0) return;  // run by hand, or declared GL
        EXPECT_FALSE(GlDriverLoaded())
            << "this test made a GL context: declare its suite in GL_SUITES (or the program GL) "
               "in its CMakeLists.txt, see tests/README.md";
    }
};

[[maybe_unused]] ::testing::Environment* const check = ::testing::AddGlobalTestEnvironment(new GlDeclarationCheck);

}  // namespace
