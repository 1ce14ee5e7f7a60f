// The command line of varnell-batch: accepted forms, the order of the steps, and every
// refusal that must end the program with status 2.

#include "app/batch/batch_options.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace varnell::batch;

namespace {

using Args = std::vector<std::string>;

// This and the helpers below set the fields their kind of step uses and leave the others at the
// defaults of Step. Expected and parsed steps are compared as whole values, so a new field needs a
// default that the parser leaves alone where the step does not use it.
Step processing(const std::string& file) {
    Step step;
    step.kind = StepKind::Processing;
    step.processingFile = file;
    return step;
}
Step references(const std::string& file) {
    Step step;
    step.kind = StepKind::References;
    step.referencesFile = file;
    return step;
}
Step rotate(int degrees) {
    Step step;
    step.kind = StepKind::Rotate;
    step.degrees = degrees;
    return step;
}
// True stands for the value h of --flip and false for v.
Step flip(bool horizontal) {
    Step step;
    step.kind = StepKind::Flip;
    step.horizontal = horizontal;
    return step;
}
Step simple(StepKind kind) {
    Step step;
    step.kind = kind;
    return step;
}
Step resize(int width, int height) {
    Step step;
    step.kind = StepKind::Resize;
    step.width = width;
    step.height = height;
    return step;
}
// The parameters come in the order of the option's value, X,Y,WIDTH,HEIGHT, so crop(1, 2, 30, 40)
// matches "1,2,30,40".
Step crop(int x, int y, int width, int height) {
    Step step;
    step.kind = StepKind::Crop;
    step.x = x;
    step.y = y;
    step.width = width;
    step.height = height;
    return step;
}

struct StepCase {
    // Becomes the last part of the test's name, so it must be unique in its table and made of
    // letters, digits and underscores.
    const char* name;
    Args args;
    std::vector<Step> steps;
};

class StepsTest : public testing::TestWithParam<StepCase> {};

// Each case names the single picture a.jpg, wherever it stands among the options, so the list of
// files can be checked here once for all of them. The assertion on ok() ends the test early, as
// the options of a refused command line say nothing about the order.
TEST_P(StepsTest, KeepsTheOrderGiven) {
    const ParseResult result = parseArguments(GetParam().args, 4);
    ASSERT_TRUE(result.ok()) << result.error;
    EXPECT_EQ(result.options.steps, GetParam().steps);
    EXPECT_EQ(result.options.files, Args{"a.jpg"});
}

// A value may follow its option, be joined with = or, for a short option, be attached as in
// -px.prs. The letters of --flip and the x of --resize are read in either case. Repeated steps
// stay separate: the two --invert around a rotation are neither merged nor cancelled. In the last
// case --gray comes after the picture and is still read as an option.
INSTANTIATE_TEST_SUITE_P(
    Batch, StepsTest,
    testing::Values(StepCase{"none", {"a.jpg"}, {}},
                    StepCase{"processing_then_transforms",
                             {"-p", "roll.prs", "--rotate", "90", "--flip", "h", "a.jpg"},
                             {processing("roll.prs"), rotate(90), flip(true)}},
                    StepCase{"transforms_then_processing",
                             {"--gray", "--crop", "1,2,30,40", "--processing=x.prs", "a.jpg"},
                             {simple(StepKind::Gray), crop(1, 2, 30, 40), processing("x.prs")}},
                    StepCase{"attached_short_value", {"-px.prs", "a.jpg"}, {processing("x.prs")}},
                    StepCase{"repeated_steps",
                             {"--invert", "--rotate=270", "--invert", "--flip", "V", "a.jpg"},
                             {simple(StepKind::Invert), rotate(270), simple(StepKind::Invert),
                              flip(false)}},
                    StepCase{"resize_either_x",
                             {"--resize", "640x480", "--resize=20X10", "a.jpg"},
                             {resize(640, 480), resize(20, 10)}},
                    StepCase{"references_among_the_steps",
                             {"--references", "card.vref", "-p", "roll.prs", "--gray",
                              "--references=b.vref", "a.jpg"},
                             {references("card.vref"), processing("roll.prs"),
                              simple(StepKind::Gray), references("b.vref")}},
                    StepCase{"files_among_options",
                             {"--rotate", "180", "a.jpg", "--gray"},
                             {rotate(180), simple(StepKind::Gray)}}),
    [](const auto& info) { return std::string(info.param.name); });

struct ErrorCase {
    const char* name;
    Args args;
    // A part of the message that tells this refusal from the others. Only this part is compared,
    // so the wording around it can change without touching the table.
    const char* errorPart;
};

class RefusalTest : public testing::TestWithParam<ErrorCase> {};

// Checks the reason as well as the refusal: a command line turned down for something else, such as
// a missing picture, would otherwise pass. For that reason the cases about options also name
// a.jpg.
TEST_P(RefusalTest, RefusesWithAMessage) {
    const ParseResult result = parseArguments(GetParam().args, 4);
    ASSERT_FALSE(result.ok());
    EXPECT_NE(result.error.find(GetParam().errorPart), std::string::npos) << result.error;
}

// The cases sit on the edges of what is accepted: quality 0 and 10 around the range 1 to 9, and
// 90deg, whose leading number alone would be valid. In crop_overflow each number fits an int, but
// the right edge, 2147483000 + 1000 = 2147484000, is past the largest int, 2147483647. In
// missing_value -p comes last, with nothing after it to take as its value.
INSTANTIATE_TEST_SUITE_P(
    Batch, RefusalTest,
    testing::Values(
        ErrorCase{"no_files", {"--gray"}, "no pictures"}, ErrorCase{"nothing", {}, "no pictures"},
        ErrorCase{"unknown_long", {"--grey", "a.jpg"}, "unknown option '--grey'"},
        ErrorCase{"unknown_short", {"-x", "a.jpg"}, "unknown option '-x'"},
        ErrorCase{"flag_with_value", {"--gray=1", "a.jpg"}, "takes no value"},
        ErrorCase{"missing_value", {"a.jpg", "-p"}, "-p needs a value"},
        ErrorCase{"empty_processing", {"--processing=", "a.jpg"}, "file name"},
        ErrorCase{"empty_references", {"--references=", "a.jpg"}, "--references needs a file name"},
        ErrorCase{"rotate_45", {"--rotate", "45", "a.jpg"}, "90, 180 or 270"},
        ErrorCase{"rotate_text", {"--rotate", "90deg", "a.jpg"}, "90, 180 or 270"},
        ErrorCase{"flip_x", {"--flip", "x", "a.jpg"}, "h or v"},
        ErrorCase{"resize_zero", {"--resize", "0x10", "a.jpg"}, "at least 1"},
        ErrorCase{"resize_one_number", {"--resize", "100", "a.jpg"}, "WIDTHxHEIGHT"},
        ErrorCase{"resize_negative", {"--resize", "-5x10", "a.jpg"}, "WIDTHxHEIGHT"},
        ErrorCase{"crop_three", {"--crop", "1,2,3", "a.jpg"}, "X,Y,WIDTH,HEIGHT"},
        ErrorCase{"crop_negative", {"--crop", "-1,0,5,5", "a.jpg"}, "X,Y"},
        ErrorCase{"crop_empty", {"--crop", "0,0,0,5", "a.jpg"}, "X,Y"},
        ErrorCase{"crop_overflow", {"--crop", "2147483000,0,1000,5", "a.jpg"}, "X,Y"},
        ErrorCase{"format_jpeg", {"-f", "jpeg", "a.jpg"}, "bmp, jpg, tif, png or pcx"},
        ErrorCase{"quality_0", {"--jpeg-quality", "0", "a.jpg"}, "1 to 9"},
        ErrorCase{"quality_10", {"--jpeg-quality=10", "a.jpg"}, "1 to 9"},
        ErrorCase{"jobs_0", {"-j", "0", "a.jpg"}, "--jobs"},
        ErrorCase{"jobs_text", {"--jobs", "many", "a.jpg"}, "--jobs"},
        ErrorCase{"budget_zero", {"--memory-budget", "0", "a.jpg"}, "K, M or G"},
        ErrorCase{"budget_unit", {"--memory-budget=2T", "a.jpg"}, "K, M or G"},
        ErrorCase{"empty_output", {"-o", "", "a.jpg"}, "folder"}),
    [](const auto& info) { return std::string(info.param.name); });

// The second argument of parseArguments is the number of jobs to use when the command line gives
// none, so 6 must come back unchanged.
TEST(BatchOptions, DefaultsWithoutOptions) {
    const ParseResult result = parseArguments({"a.jpg", "b.png"}, 6);
    ASSERT_TRUE(result.ok());
    const BatchOptions& options = result.options;
    EXPECT_EQ(options.jobs, 6);
    // No format is a state of its own, in which a result keeps the extension of its input.
    EXPECT_FALSE(options.format.has_value());
    EXPECT_TRUE(options.outputFolder.empty());
    EXPECT_EQ(options.jpegQuality, 8);
    EXPECT_FALSE(options.tiffPackBits);
    EXPECT_FALSE(options.pngInterlaced);
    EXPECT_FALSE(options.overwrite);
    EXPECT_FALSE(options.quiet);
    // Zero means that no budget was given. It cannot be mistaken for a typed value, as
    // --memory-budget 0 is refused.
    EXPECT_EQ(options.memoryBudget, 0u);
    EXPECT_EQ(options.files, (Args{"a.jpg", "b.png"}));
}

// The values differ from the defaults, 3 against a quality of 8 and -j2 against the 6 passed in,
// so an option that was read but not stored shows up. TIF in capitals checks that the format's
// name is read in either case, and 3G is 3 x 2^30 bytes.
TEST(BatchOptions, OutputOptions) {
    const ParseResult result = parseArguments({"-o", "out", "-f", "TIF", "--jpeg-quality", "3",
                                               "--tiff-packbits", "--png-interlaced", "-j2",
                                               "--overwrite", "-q", "--memory-budget=3G", "a.jpg"},
                                              6);
    ASSERT_TRUE(result.ok()) << result.error;
    const BatchOptions& options = result.options;
    EXPECT_EQ(options.outputFolder, "out");
    EXPECT_EQ(options.format, OutputFormat::Tiff);
    EXPECT_EQ(options.jpegQuality, 3);
    EXPECT_TRUE(options.tiffPackBits);
    EXPECT_TRUE(options.pngInterlaced);
    EXPECT_EQ(options.jobs, 2);
    EXPECT_TRUE(options.overwrite);
    EXPECT_TRUE(options.quiet);
    EXPECT_EQ(options.memoryBudget, uint64_t{3} << 30);
}

// Both would otherwise fail with the "no pictures" error, since neither command line names a file.
TEST(BatchOptions, HelpAndVersionNeedNoFiles) {
    EXPECT_TRUE(parseArguments({"--help"}, 1).options.help);
    EXPECT_TRUE(parseArguments({"--version"}, 1).ok());
    EXPECT_TRUE(parseArguments({"--version"}, 1).options.version);
}

// Before the double dash, --rotate would take -p as its value and be refused. After it both are
// plain file names, and --gray stays the only step.
TEST(BatchOptions, DoubleDashEndsOptions) {
    const ParseResult result = parseArguments({"--gray", "--", "--rotate", "-p"}, 1);
    ASSERT_TRUE(result.ok()) << result.error;
    EXPECT_EQ(result.options.steps.size(), 1u);
    EXPECT_EQ(result.options.files, (Args{"--rotate", "-p"}));
}

// A single dash starts no option, so it must not end in the "unknown option" refusal.
TEST(BatchOptions, LoneDashIsAFileName) {
    const ParseResult result = parseArguments({"-"}, 1);
    ASSERT_TRUE(result.ok());
    EXPECT_EQ(result.options.files, Args{"-"});
}

} // namespace
