// Where results go, and the results that are refused so that no input and no earlier result
// is ever replaced by accident.

#include "app/batch/output_plan.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>

#include <unistd.h>

using namespace varnell::batch;
namespace fs = std::filesystem;

namespace {

struct NameCase {
    const char* input;
    // Empty means beside the input, where the result's name gets "-varnell" added to keep it apart
    // from the input.
    const char* folder;
    // Without a format the extension is kept as written, so a.JPG gives a-varnell.JPG.
    std::optional<OutputFormat> format;
    const char* output;
};

class OutputNameTest : public testing::TestWithParam<NameCase> {};

TEST_P(OutputNameTest, NamesTheResult) {
    BatchOptions options;
    options.outputFolder = GetParam().folder;
    options.format = GetParam().format;
    EXPECT_EQ(outputPathFor(GetParam().input, options), GetParam().output);
}

// With an output folder the name stays as it is, without the suffix. Only the last extension is
// replaced, a.b.tif becoming a.b.jpg, and a folder given as "out/" does not lead to a doubled
// slash.
INSTANTIATE_TEST_SUITE_P(
    Batch, OutputNameTest,
    testing::Values(NameCase{"shots/a.jpg", "", std::nullopt, "shots/a-varnell.jpg"},
                    NameCase{"a.JPG", "", std::nullopt, "a-varnell.JPG"},
                    NameCase{"shots/a.tif", "", OutputFormat::Png, "shots/a-varnell.png"},
                    NameCase{"shots/a.tif", "out", std::nullopt, "out/a.tif"},
                    NameCase{"shots/a.b.tif", "out/", OutputFormat::Jpeg, "out/a.b.jpg"},
                    NameCase{"a.pcx", "o", OutputFormat::Bmp, "o/a.bmp"}),
    [](const auto& info) { return "name" + std::to_string(info.index); });

// Gives each test a folder of its own on the real file system, since the plan depends on which
// files exist and which names lead to the same one.
class OutputPlanTest : public testing::Test {
protected:
    void SetUp() override {
        std::string name = ::testing::UnitTest::GetInstance()->current_test_info()->name();
        // The name of a parameterized test holds a slash, as in
        // "IsPlannedOnceWithOneNoteNamingBoth/hardLink", which would otherwise be taken for a
        // folder inside a folder.
        std::replace(name.begin(), name.end(), '/', '-');
        // The process id keeps test programs running at the same time apart, and the test's name
        // does so for tests within one program.
        folder_ =
            fs::temp_directory_path() / ("varnell-plan-" + std::to_string(getpid()) + "-" + name);
        // An earlier run that was cut short may have left a folder of this name, and its files
        // would count as existing results.
        fs::remove_all(folder_);
        fs::create_directories(folder_);
    }
    void TearDown() override { fs::remove_all(folder_); }

    // The stream is a temporary that closes at the end of its statement, so the file is on disk
    // before its path is returned.
    std::string touch(const std::string& name) {
        const fs::path path = folder_ / name;
        std::ofstream(path) << "x";
        return path.string();
    }
    // Only builds the path and creates nothing, so it also serves for results that must not exist
    // yet and for missing inputs.
    std::string at(const std::string& name) const { return (folder_ / name).string(); }

    fs::path folder_;
};

TEST_F(OutputPlanTest, FreshResultsAreDone) {
    BatchOptions options;
    options.files = {touch("a.jpg"), touch("b.jpg")};
    const auto plan = planOutputs(options);
    ASSERT_EQ(plan.pictures.size(), 2u);
    EXPECT_FALSE(plan.pictures[0].refused()) << plan.pictures[0].refusal;
    EXPECT_FALSE(plan.pictures[1].refused()) << plan.pictures[1].refusal;
    EXPECT_EQ(plan.pictures[1].output, at("b-varnell.jpg"));
    EXPECT_TRUE(plan.notes.empty());
}

TEST_F(OutputPlanTest, ExistingResultNeedsOverwrite) {
    BatchOptions options;
    options.files = {touch("a.jpg"), touch("b.jpg")};
    touch("a-varnell.jpg");
    // A link that leads nowhere is there all the same: it would be replaced.
    fs::create_symlink(at("nowhere.jpg"), at("b-varnell.jpg"));
    for (const auto& picture : planOutputs(options).pictures)
        EXPECT_NE(picture.refusal.find("exists already"), std::string::npos) << picture.input;
    // The files are the same as before, so the option alone accounts for the refusals going away.
    options.overwrite = true;
    for (const auto& picture : planOutputs(options).pictures)
        EXPECT_FALSE(picture.refused()) << picture.refusal;
}

// However the result's name reaches the input, --overwrite does not let it be replaced.
TEST_F(OutputPlanTest, ResultIsNeverWrittenOverItsOwnInput) {
    const std::string input = touch("a.png");
    fs::create_directories(at("links"));
    fs::create_directories(at("hard"));
    fs::create_symlink(input, at("links/a.png"));
    fs::create_hard_link(input, at("hard/a.png"));
    // With an output folder the result keeps the name a.png, so each of these folders leads back
    // to the input. The dots and the symbolic link show once the path is resolved. The hard link
    // has a path of its own, and only the identity of the file tells that it is the input.
    for (const std::string& folder :
         {folder_.string() + "/./", at("links"), at("hard"), at("links") + "/../"}) {
        BatchOptions options;
        options.files = {input};
        options.outputFolder = folder;
        options.overwrite = true;
        EXPECT_NE(planOutputs(options).pictures[0].refusal.find("input itself"), std::string::npos)
            << folder;
    }
}

TEST_F(OutputPlanTest, NeverReplacesAnotherInputEvenWithOverwrite) {
    BatchOptions options;
    options.overwrite = true;
    // a.jpg's result is a-varnell.jpg, a link to b.jpg, which is itself an input of the run.
    const std::string b = touch("b.jpg");
    fs::create_symlink(b, at("a-varnell.jpg"));
    // The order matters: a.jpg is planned before b.jpg, so its result has to be checked against
    // the whole list of inputs and not only against those already planned. Only a.jpg is refused,
    // as b.jpg's own result is free.
    options.files = {touch("a.jpg"), b};
    const auto plan = planOutputs(options);
    EXPECT_NE(plan.pictures[0].refusal.find("another input"), std::string::npos);
    EXPECT_FALSE(plan.pictures[1].refused());
}

// Both inputs lead to out/a.bmp. The first one named keeps the result and the second is refused,
// even with overwrite set, which covers files from before the run and not results of the same run.
TEST_F(OutputPlanTest, TwoPicturesWithOneResultWriteItOnce) {
    BatchOptions options;
    options.overwrite = true;
    options.format = OutputFormat::Bmp;
    options.outputFolder = at("out");
    fs::create_directories(at("out"));
    options.files = {touch("a.jpg"), touch("a.png")};
    const auto plan = planOutputs(options);
    EXPECT_FALSE(plan.pictures[0].refused());
    EXPECT_NE(plan.pictures[1].refusal.find("also the result of"), std::string::npos);
}

struct SameFileCase {
    const char* name;
    // The names given for the first and the second input; "a.jpg" is the file itself, "l1" and
    // "l2" symbolic links to it, "h" a hard link, "up" the file through its folder's parent.
    const char* first;
    const char* second;
};

// Takes the folder from OutputPlanTest and adds the parameter, so the links are made anew for each
// case.
class SamePictureTest : public OutputPlanTest, public testing::WithParamInterface<SameFileCase> {};

TEST_P(SamePictureTest, IsPlannedOnceWithOneNoteNamingBoth) {
    touch("a.jpg");
    fs::create_symlink(at("a.jpg"), at("l1"));
    // A relative target is looked up from the link's own folder, so l2 leads to the same file as
    // l1, whose target is a full path.
    fs::create_symlink("a.jpg", at("l2"));
    fs::create_hard_link(at("a.jpg"), at("h"));
    // For "up" the path leaves the folder and enters it again by name, which gives another
    // spelling of a.jpg without any link.
    const auto name = [&](const std::string& which) {
        return which == "up" ? folder_.string() + "/../" + folder_.filename().string() + "/a.jpg"
                             : at(which);
    };
    BatchOptions options;
    // b.jpg stands between the two names, so a repeat must be found even when it does not directly
    // follow the first. The plan keeps the order and spelling of the names that came first.
    options.files = {name(GetParam().first), touch("b.jpg"), name(GetParam().second)};
    const auto plan = planOutputs(options);
    ASSERT_EQ(plan.pictures.size(), 2u);
    EXPECT_EQ(plan.pictures[0].input, options.files[0]);
    EXPECT_EQ(plan.pictures[1].input, options.files[1]);
    EXPECT_FALSE(plan.pictures[0].refused()) << plan.pictures[0].refusal;
    ASSERT_EQ(plan.notes.size(), 1u);
    // The note names the dropped input first and the kept one second, both as the user typed them
    // rather than as resolved paths.
    EXPECT_EQ(plan.notes[0], options.files[2] + " is the same picture as " + options.files[0] +
                                 "; it is done once");
}

INSTANTIATE_TEST_SUITE_P(Batch, SamePictureTest,
                         testing::Values(SameFileCase{"sameNameTwice", "a.jpg", "a.jpg"},
                                         SameFileCase{"otherSpelling", "a.jpg", "up"},
                                         SameFileCase{"fileThenLink", "a.jpg", "l1"},
                                         SameFileCase{"linkThenFile", "l2", "a.jpg"},
                                         SameFileCase{"twoLinks", "l1", "l2"},
                                         SameFileCase{"hardLink", "h", "a.jpg"}),
                         [](const auto& info) { return std::string(info.param.name); });

// With no file on disk there is no identity to compare, so the two names can only be matched by
// their paths once the "/./" is taken out.
TEST_F(OutputPlanTest, MissingPictureNamedTwiceIsPlannedOnce) {
    BatchOptions options;
    options.files = {at("gone.jpg"), folder_.string() + "/./gone.jpg"};
    const auto plan = planOutputs(options);
    EXPECT_EQ(plan.pictures.size(), 1u);
    EXPECT_EQ(plan.notes.size(), 1u);
}

} // namespace
