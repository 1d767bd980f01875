// The art compiler refuses, with a message naming the file, a picture whose file name cannot be its class
// name in the generated code.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include <sys/wait.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

// Gives each test an empty scratch tree, named after the process id so that test processes running
// side by side do not share one.
class ArtCompiler : public ::testing::Test {
protected:
    void SetUp() override {
        // An earlier process with the same id may have left its tree behind.
        fs::remove_all(dir);
        fs::create_directories(dir / "assets" / "buttons");
    }
    void TearDown() override { fs::remove_all(dir); }

    // Compiles one well-formed picture of that class name; the exit status, the message in `out`.
    int compile(const std::string& className, std::string& out) {
        const std::string relative = "assets/buttons/" + className + ".svg";
        // The unnamed stream is destroyed at the end of this statement, which flushes and closes
        // the picture before the compiler reads it.
        std::ofstream(dir / relative)
            << "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"10\" height=\"10\" "
               "viewBox=\"0 0 10 10\"><rect width=\"10\" height=\"10\"/></svg>";
        const std::string command = std::string(TN_ARTC_PATH) + " '" + (dir / "out").string() + "' '" +
                                    dir.string() + "' '" + relative + "' > '" + (dir / "out.txt").string() +
                                    "' 2>&1";
        const int status = std::system(command.c_str());
        std::ifstream in(dir / "out.txt");
        std::stringstream s;
        s << in.rdbuf();
        out = s.str();
        fs::remove(dir / relative);
        // std::system returns a wait status, not an exit code. -1 marks a run that did not exit
        // normally and matches neither 0 nor 1, the values the test expects.
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }

    fs::path dir = fs::temp_directory_path() / ("tn-artc-" + std::to_string(::getpid()));
};

TEST_F(ArtCompiler, RefusesFileNamesThatAreNoUsableClassName) {
    // Among these are C++ keywords (int, class), standard macros (SIZE_MAX, NULL), names reserved
    // to the implementation (_Hidden, Two__Parts) and names that are no identifiers (9Lives,
    // with-dash).
    for (const char* name : {"int", "class", "and", "all", "byName", "ArtClass", "ALL", "Button_svg",
                             "_Hidden", "Two__Parts", "SIZE_MAX", "NULL", "9Lives", "with-dash"}) {
        SCOPED_TRACE(name);
        std::string out;
        EXPECT_EQ(compile(name, out), 1);
        EXPECT_NE(out.find(std::string("assets/buttons/") + name + ".svg: "), std::string::npos) << out;
        EXPECT_FALSE(fs::exists(dir / "out" / "art" / "ArtClasses.h"));
    }
    // The good name comes last, because all runs share one output folder: a header written earlier
    // would fail the check that a refused name leaves none.
    std::string out;
    EXPECT_EQ(compile("PlayGameButtonUp", out), 0) << out;
    EXPECT_TRUE(fs::exists(dir / "out" / "art" / "ArtClasses.h"));
}

} // namespace
