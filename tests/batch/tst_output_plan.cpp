// Where results go, and the results that are refused so that no input and no earlier result
// is ever replaced by accident.

#include "app/batch/output_plan.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

using namespace varnell::batch;
namespace fs = std::filesystem;

namespace {

struct NameCase {
    const char* input;
    const char* folder;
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

INSTANTIATE_TEST_SUITE_P(
    Batch, OutputNameTest,
    testing::Values(NameCase{"shots/a.jpg", "", std::nullopt, "shots/a-varnell.jpg"},
                    NameCase{"a.JPG", "", std::nullopt, "a-varnell.JPG"},
                    NameCase{"shots/a.tif", "", OutputFormat::Png, "shots/a-varnell.png"},
                    NameCase{"shots/a.tif", "out", std::nullopt, "out/a.tif"},
                    NameCase{"shots/a.b.tif", "out/", OutputFormat::Jpeg, "out/a.b.jpg"},
                    NameCase{"a.pcx", "o", OutputFormat::Bmp, "o/a.bmp"}),
    [](const auto& info) { return "name" + std::to_string(info.index); });

class OutputPlanTest : public testing::Test {
protected:
    void SetUp() override {
        folder_ =
            fs::temp_directory_path() /
            ("varnell-plan-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) +
             "-" + ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(folder_);
        fs::create_directories(folder_);
    }
    void TearDown() override { fs::remove_all(folder_); }

    std::string touch(const std::string& name) {
        const fs::path path = folder_ / name;
        std::ofstream(path) << "x";
        return path.string();
    }
    std::string at(const std::string& name) const { return (folder_ / name).string(); }

    fs::path folder_;
};

TEST_F(OutputPlanTest, FreshResultsAreDone) {
    BatchOptions options;
    options.files = {touch("a.jpg"), touch("b.jpg")};
    const auto plan = planOutputs(options);
    ASSERT_EQ(plan.size(), 2u);
    EXPECT_FALSE(plan[0].refused()) << plan[0].refusal;
    EXPECT_FALSE(plan[1].refused()) << plan[1].refusal;
    EXPECT_EQ(plan[1].output, at("b-varnell.jpg"));
}

TEST_F(OutputPlanTest, ExistingResultNeedsOverwrite) {
    BatchOptions options;
    options.files = {touch("a.jpg")};
    touch("a-varnell.jpg");
    EXPECT_NE(planOutputs(options)[0].refusal.find("exists already"), std::string::npos);
    options.overwrite = true;
    EXPECT_FALSE(planOutputs(options)[0].refused());
}

TEST_F(OutputPlanTest, ResultOverItsOwnInputNeedsOverwrite) {
    BatchOptions options;
    options.files = {touch("a.png")};
    options.outputFolder = folder_.string() + "/./";
    EXPECT_NE(planOutputs(options)[0].refusal.find("input itself"), std::string::npos);
    options.overwrite = true;
    EXPECT_FALSE(planOutputs(options)[0].refused());
}

TEST_F(OutputPlanTest, NeverReplacesAnotherInputEvenWithOverwrite) {
    BatchOptions options;
    options.overwrite = true;
    // a.jpg's result is a-varnell.jpg, which is itself an input of the run.
    options.files = {touch("a.jpg"), touch("a-varnell.jpg")};
    const auto plan = planOutputs(options);
    EXPECT_NE(plan[0].refusal.find("another input"), std::string::npos);
    EXPECT_FALSE(plan[1].refused());
}

TEST_F(OutputPlanTest, TwoPicturesWithOneResultWriteItOnce) {
    BatchOptions options;
    options.overwrite = true;
    options.format = OutputFormat::Bmp;
    options.outputFolder = at("out");
    options.files = {touch("a.jpg"), touch("a.png")};
    const auto plan = planOutputs(options);
    EXPECT_FALSE(plan[0].refused());
    EXPECT_NE(plan[1].refusal.find("also the result of"), std::string::npos);
}

TEST_F(OutputPlanTest, PictureNamedTwiceIsPlannedOnce) {
    BatchOptions options;
    const std::string a = touch("a.jpg");
    options.files = {a, folder_.string() + "/../" + folder_.filename().string() + "/a.jpg",
                     touch("b.jpg")};
    const auto plan = planOutputs(options);
    ASSERT_EQ(plan.size(), 2u);
    EXPECT_EQ(plan[0].input, a);
    EXPECT_FALSE(plan[0].refused());
    EXPECT_FALSE(plan[1].refused());
}

} // namespace
