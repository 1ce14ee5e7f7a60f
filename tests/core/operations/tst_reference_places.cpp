// References files: what is written is read back field for field, places by fractions land on
// the same pixels of a picture of the marked size and on proportional ones of a larger one,
// and a file that cannot be used says which line and why.

#include "app/core/operations/reference_places.h"

#include "platform/core/safe_save.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <string>

using namespace varnell;

namespace {

// The defaults give a region without a colour that is not the active one.
TRefRegion regionOf(TRefKind kind, TIntRect rect, uint32_t color = 0, bool active = false) {
    TRefRegion region;
    region.Kind = kind;
    region.Rect = rect;
    region.RegionColor = color;
    region.Active = active;
    return region;
}

// Every field away from its default: regions of several kinds (one coloured, the last one
// active), a rectangular and a free-hand area of both kinds, and every value of the panel.
TReferencePlaces fullPlaces() {
    TReferencePlaces places;
    places.PictureWidth = 640;
    places.PictureHeight = 480;
    places.Units = TPlaceUnits::Fractions;
    // The order counts: later tests find the coloured region at index 2 and expect the light one
    // to be the first that does not fit a small picture.
    places.Regions = {regionOf(TRefKind::Black, {2, 3, 40, 50}),
                      regionOf(TRefKind::Light, {100, 120, 160, 200}),
                      regionOf(TRefKind::Color, {300, 10, 340, 44}, 0x00336699),
                      regionOf(TRefKind::Color, {350, 10, 390, 44}, 0x00FF0001, true)};
    THatchArea rect;
    rect.AreaKind = 1;
    rect.Points = {{10, 10}, {600, 10}, {600, 470}, {10, 470}};
    THatchArea polygon;
    polygon.AreaKind = 0;
    // The last corner is (640, 480), one past the last pixel both ways. A corner may lie on the
    // picture's outer edge, and reading must accept it.
    polygon.Points = {{200, 200}, {260, 210}, {240, 300}, {190, 280}, {640, 480}};
    places.Areas = {rect, polygon};
    places.ColorMode = 2;
    // Inside the 0.01 to 9.99 that a file may hold for gamma; a value outside would be refused on
    // reading.
    places.Tone = 0.37;
    places.LightLevel = 231;
    places.DarkLevel = 17;
    places.AutoCorrection = false;
    places.ReferenceColor = {11, 122, 233};
    return places;
}

TEST(ReferencePlaces, WrittenFileReadsBackEveryField) {
    const TReferencePlaces places = fullPlaces();
    const QByteArray text = WriteReferencePlaces(places);
    // The first line carries the format's name and version, which reading checks before anything
    // else.
    EXPECT_TRUE(text.startsWith("varnell-references 1\n")) << text.constData();
    const TPlacesReading reading = ReadReferencePlaces(text);
    // Places is empty when reading failed, so it is tested before it is dereferenced; the error
    // text says why.
    ASSERT_TRUE(reading.Places) << reading.Error;
    EXPECT_EQ(*reading.Places, places) << text.constData();
    // And the other value of each two-valued field.
    TReferencePlaces other = places;
    other.Units = TPlaceUnits::Pixels;
    other.AutoCorrection = true;
    // This leaves no active region at all, which has to survive the file as well.
    other.Regions.back().Active = false;
    const TPlacesReading again = ReadReferencePlaces(WriteReferencePlaces(other));
    ASSERT_TRUE(again.Places) << again.Error;
    EXPECT_EQ(*again.Places, other);
}

TEST(ReferencePlaces, FileOnDiskKeepsTheText) {
    const QString path = QString::fromStdString(testing::TempDir()) + "/places.vref";
    // An empty string means that the file was saved.
    ASSERT_EQ(SaveReferencePlaces(fullPlaces(), path), "");
    const TPlacesReading reading = LoadReferencePlaces(path);
    ASSERT_TRUE(reading.Places) << reading.Error;
    EXPECT_EQ(*reading.Places, fullPlaces());
    // A missing file gives an error text, not empty places that could pass for a file without
    // marks.
    EXPECT_NE(LoadReferencePlaces(path + ".missing").Error.find("cannot be read"),
              std::string::npos);
}

// A save that fails at any step (a full disk, say) says so and leaves the file that was there;
// a named pipe under the name is refused at once rather than waited on.
TEST(ReferencePlaces, FailedFilesLeaveWhatWasThere) {
    const QString path = QString::fromStdString(testing::TempDir()) + "/kept.vref";
    ASSERT_EQ(SaveReferencePlaces(fullPlaces(), path), "");
    // Differs from the saved places in one field only, enough to show whether the old file was
    // replaced.
    TReferencePlaces other = fullPlaces();
    other.AutoCorrection = !other.AutoCorrection;
    // The faults hit the three stages of a save in turn: writing the data, flushing it to disk and
    // renaming it into place.
    for (const char* fault : {"write:1", "sync", "rename"}) {
        SCOPED_TRACE(fault);
        qputenv(kSafeSaveFaultVariable, fault);
        const std::string error = SaveReferencePlaces(other, path);
        // Cleared right after the save, before any check can leave the test; a variable left set
        // would make later saves in this process fail too.
        qunsetenv(kSafeSaveFaultVariable);
        EXPECT_NE(error.find("cannot be written: No space left on device"), std::string::npos)
            << error;
        const TPlacesReading kept = LoadReferencePlaces(path);
        ASSERT_TRUE(kept.Places) << kept.Error;
        // Read back in each round, so a fault that damaged the file is named by the trace above.
        EXPECT_EQ(*kept.Places, fullPlaces());
    }

    const std::string pipe = testing::TempDir() + "/pipe.vref";
    ::unlink(pipe.c_str());
    // A pipe left by an earlier run is removed first, since mkfifo fails when the name exists.
    ASSERT_EQ(::mkfifo(pipe.c_str(), 0600), 0);
    // Opening a pipe for reading normally waits until someone opens it for writing. Nobody does
    // here, so without the refusal the test would hang instead of failing.
    EXPECT_NE(LoadReferencePlaces(QString::fromStdString(pipe)).Error.find("not a regular file"),
              std::string::npos);
    ::unlink(pipe.c_str());
}

// Places the references on a picture of the given size and returns their rectangles in list order;
// the corners of the areas are added only if the caller passes a vector for them.
std::vector<TIntRect> placedRects(const TReferencePlaces& places, int32_t width, int32_t height,
                                  std::vector<std::vector<TIntPoint>>* corners = nullptr) {
    TRefRegionList regions;
    THatchAreaList areas;
    // EXPECT rather than ASSERT, because a fatal check cannot be used in a function that returns a
    // value.
    EXPECT_EQ(PlaceReferences(places, width, height, regions, areas), "");
    std::vector<TIntRect> rects;
    for (int i = 0; i < regions.Count(); ++i)
        rects.push_back(regions.Items(i)->Rect);
    for (int i = 0; corners != nullptr && i < areas.Count(); ++i)
        corners->push_back(areas.Items(i)->Points);
    return rects;
}

TEST(ReferencePlaces, FractionsFollowThePictureSize) {
    TReferencePlaces places = fullPlaces();
    // Odd numbers, most of which are no round fractions of 640 or 480, so that rounding errors
    // would show.
    places.Regions = {regionOf(TRefKind::White, {3, 5, 101, 77}),
                      regionOf(TRefKind::Gray, {320, 240, 333, 251})};
    std::vector<std::vector<TIntPoint>> same;
    // At the marked size, going through fractions must give back exactly the same pixels.
    EXPECT_EQ(placedRects(places, 640, 480, &same),
              (std::vector<TIntRect>{{3, 5, 101, 77}, {320, 240, 333, 251}}));
    ASSERT_EQ(same.size(), 2u);
    EXPECT_EQ(same[1], places.Areas[1].Points);

    std::vector<std::vector<TIntPoint>> twice;
    // Twice the size doubles each coordinate: 101 becomes 202 and 77 becomes 154.
    EXPECT_EQ(placedRects(places, 1280, 960, &twice),
              (std::vector<TIntRect>{{6, 10, 202, 154}, {640, 480, 666, 502}}));
    ASSERT_EQ(twice.size(), 2u);
    EXPECT_EQ(twice[0], (std::vector<TIntPoint>{{20, 20}, {1200, 20}, {1200, 940}, {20, 940}}));

    // By pixels the places stay where they were marked, whatever the picture's size.
    places.Units = TPlaceUnits::Pixels;
    EXPECT_EQ(placedRects(places, 1280, 960),
              (std::vector<TIntRect>{{3, 5, 101, 77}, {320, 240, 333, 251}}));
}

TEST(ReferencePlaces, PlacedRegionsKeepTheActiveOne) {
    TRefRegionList regions;
    THatchAreaList areas;
    const TReferencePlaces places = fullPlaces();
    ASSERT_EQ(PlaceReferences(places, 640, 480, regions, areas), "");
    ASSERT_EQ(regions.Count(), 4);
    // Fatal, because the next line follows the pointer.
    ASSERT_NE(regions.ActiveRegion(), nullptr);
    EXPECT_EQ(regions.ActiveRegion()->Rect, (TIntRect{350, 10, 390, 44}));
    EXPECT_EQ(regions.Items(2)->RegionColor, 0x00336699u);
}

TEST(ReferencePlaces, RegionOutsideAPictureIsNamed) {
    TReferencePlaces places = fullPlaces();
    // Pixels are needed here: as fractions the regions would shrink with the picture and fit.
    places.Units = TPlaceUnits::Pixels;
    TRefRegionList regions;
    THatchAreaList areas;
    // The black region {2, 3, 40, 50} fits into 200 x 100. The light one ends at 160 across, which
    // fits, but at 200 down, which does not, so it is the one named.
    const std::string error = PlaceReferences(places, 200, 100, regions, areas);
    EXPECT_NE(error.find("the light region 100,120,160,200 lies outside the 200 x 100 picture"),
              std::string::npos)
        << error;
}

// A file text that must be refused, and what the error has to say about it.
struct BadFile {
    const char* name;
    const char* text;
    const char* message; // a part of the error text
};

class BadReferencesFile : public testing::TestWithParam<BadFile> {};

TEST_P(BadReferencesFile, SaysWhichLineAndWhy) {
    const TPlacesReading reading = ReadReferencePlaces(QByteArray(GetParam().text));
    // Nothing is returned from a bad file, not even the lines read before the error.
    EXPECT_FALSE(reading.Places);
    EXPECT_NE(reading.Error.find(GetParam().message), std::string::npos) << reading.Error;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, BadReferencesFile,
    testing::Values(
        BadFile{"Empty", "\n# nothing\n", "not a references file"},
        BadFile{"OtherFile", "KQPRESET\n", "line 1: not a references file"},
        BadFile{"UnknownVersion", "# made later\nvarnell-references 2\npicture 10 10\n",
                "line 2: version 2 of the references format is not known"},
        BadFile{"NoPicture", "varnell-references 1\nregion white 0 0 1 1\n",
                "picture line (picture WIDTH HEIGHT) is missing"},
        BadFile{"NegativePictureSize", "varnell-references 1\npicture -64 48\n",
                "line 2: the picture size -64 x 48 is not a size"},
        BadFile{"NegativeRegionSize",
                "varnell-references 1\npicture 64 48\nregion gray 30 10 20 15\n",
                "line 3: the gray region 30,10,20,15 has a negative or empty size"},
        BadFile{"NegativePosition", "varnell-references 1\npicture 64 48\nregion black -1 0 5 5\n",
                "starts at a negative position"},
        BadFile{"RegionOutsideItsPicture",
                "varnell-references 1\npicture 64 48\nregion white 60 40 70 44\n",
                "the white region 60,40,70,44 lies outside the 64 x 48 picture"},
        BadFile{"UnknownKind", "varnell-references 1\npicture 64 48\nregion pink 0 0 5 5\n",
                "line 3: 'region' takes a kind"},
        BadFile{"GammaOutOfRange", "varnell-references 1\npicture 64 48\ngamma 12\n",
                "line 3: 'gamma' takes a number from 0.01 to 9.99"},
        BadFile{"AreaOfTwoCorners", "varnell-references 1\npicture 64 48\narea include 1,1 5,5\n",
                "'area' takes exclude or include and three corners"},
        BadFile{"UnknownItem", "varnell-references 1\npicture 64 48\nzoom 2\n",
                "line 3: unknown item 'zoom'"}),
    [](const testing::TestParamInfo<BadFile>& info) { return info.param.name; });

} // namespace
