/*
 * Reads, writes and applies a text file of reference regions and areas. PlacesReader goes through
 * the text line by line, fills a TReferencePlaces and stops at the first error;
 * WriteReferencePlaces gives the same format back. PlaceReferences turns the places into the
 * region and area lists for a picture of a given size, and serves twice: to check a file against
 * its own picture size, and in CorrectByPlaces to prepare a correction. Errors travel as texts,
 * where an empty one means success.
 */
#include "reference_places.h"

#include "app/core/marks/area_region.h"
#include "operation_requests.h"
#include "tintcore.h"

#include "app/core/storage/my_lists.h"
#include "app/core/storage/regular_qfile.h"

#include <QFile>

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstring>
#include <string_view>

namespace varnell {

namespace {

constexpr std::string_view kSignature = "varnell-references";
constexpr int kMinAreaCorners = 3;
constexpr int kMaxLevel = 255;
constexpr int kColorModes = 3;

// The words of the region kinds, in the order of TRefKind.
constexpr std::array<std::string_view, 7> kKindWords{"black", "white", "gray",    "color",
                                                     "light", "dark",  "negative"};
// The words of the area kinds: kind 0 is taken out of the processing area, kind 1 makes it.
constexpr std::array<std::string_view, 2> kAreaWords{"exclude", "include"};

// to_chars writes the shortest text that from_chars reads back as the same double, with a point in
// any locale, so a gamma survives saving and loading unchanged; 32 characters hold the longest
// such text.
std::string number(double value) {
    char text[32];
    const auto end = std::to_chars(text, text + sizeof text, value).ptr;
    return std::string(text, end);
}

std::string rectText(const TIntRect& r) {
    return std::to_string(r.Left) + "," + std::to_string(r.Top) + "," + std::to_string(r.Right) +
           "," + std::to_string(r.Bottom);
}

// 0x00336699 has 99 in its lowest byte, which is red, and gives #996633.
std::string hexColor(uint32_t bgr) {
    static constexpr char kDigits[] = "0123456789abcdef";
    std::string text = "#";
    for (const int shift : {0, 8, 16}) { // red, green, blue of 0x00BBGGRR
        const uint32_t byte = (bgr >> shift) & 0xFF;
        text += kDigits[byte >> 4];
        text += kDigits[byte & 0xF];
    }
    return text;
}

// The carriage return counts as a space, so files with Windows line ends read the same. The words
// are views into the line and are valid only as long as its text.
std::vector<std::string_view> wordsOf(std::string_view line) {
    std::vector<std::string_view> words;
    size_t at = 0;
    while (true) {
        at = line.find_first_not_of(" \t\r", at);
        if (at == std::string_view::npos)
            return words;
        const size_t end = line.find_first_of(" \t\r", at);
        words.push_back(line.substr(at, end == std::string_view::npos ? end : end - at));
        if (end == std::string_view::npos)
            return words;
        at = end;
    }
}

// The whole word has to be a number: 12px, a leading plus sign and a value too large for T give
// none.
template <class T> std::optional<T> parsed(std::string_view word) {
    T value{};
    const auto [end, error] = std::from_chars(word.data(), word.data() + word.size(), value);
    if (error != std::errc() || end != word.data() + word.size())
        return std::nullopt;
    return value;
}

std::optional<int32_t> whole(std::string_view word, int32_t low, int32_t high) {
    const auto value = parsed<int32_t>(word);
    if (!value || *value < low || *value > high)
        return std::nullopt;
    return value;
}

template <size_t N>
std::optional<size_t> indexOf(const std::array<std::string_view, N>& words, std::string_view word) {
    for (size_t i = 0; i < N; ++i)
        if (words[i] == word)
            return i;
    return std::nullopt;
}

// Reads the lines of a references file into places; an error text names the line.
class PlacesReader {
public:
    TPlacesReading read(const QByteArray& text) {
        const std::string_view all(text.constData(), size_t(text.size()));
        bool versionSeen = false;
        bool pictureSeen = false;
        size_t start = 0;
        // A last line without a line break still counts: find gives npos, end becomes the size and
        // start lands one past it, which ends the loop. For the text a, line break, b the lines
        // start at 0 and 2, and start is then 4 with a size of 3.
        for (int line = 1; start <= all.size(); ++line) {
            const size_t end = std::min(all.find('\n', start), all.size());
            const std::vector<std::string_view> words = wordsOf(all.substr(start, end - start));
            start = end + 1;
            // The loop counts the skipped lines too, so the number in an error text is the one an
            // editor shows. Comments may also stand before the signature line.
            if (words.empty() || words[0].starts_with('#'))
                continue;
            line_ = line;
            std::string error;
            if (!versionSeen) {
                error = version(words);
                versionSeen = true;
            } else {
                pictureSeen = pictureSeen || words[0] == "picture";
                error = item(words);
            }
            if (!error.empty())
                return {std::nullopt, error};
        }
        if (!versionSeen)
            return {std::nullopt, "the file is empty: not a references file"};
        if (!pictureSeen)
            return {std::nullopt, "the picture line (picture WIDTH HEIGHT) is missing"};
        if (std::string error = checkInside(); !error.empty())
            return {std::nullopt, error};
        return {places_, {}};
    }

private:
    std::string at(const std::string& what) const {
        return "line " + std::to_string(line_) + ": " + what;
    }

    std::string version(const std::vector<std::string_view>& words) const {
        if (words.size() != 2 || words[0] != kSignature)
            return at("not a references file (the first line must be \"" + std::string(kSignature) +
                      " " + std::to_string(kReferencePlacesVersion) + "\")");
        const auto version = parsed<int32_t>(words[1]);
        // A word that is not a number gives an empty optional, which also differs from the
        // version, so it ends in the same message.
        if (version != kReferencePlacesVersion)
            return at("version " + std::string(words[1]) +
                      " of the references format is not known; this program reads version " +
                      std::to_string(kReferencePlacesVersion));
        return {};
    }

    // Handles one line after the signature. Items may come in any order; a later line for a
    // setting replaces the earlier value, while regions and areas are added up. Settings without a
    // line keep the initial values of TReferencePlaces.
    std::string item(const std::vector<std::string_view>& words) {
        const std::string_view key = words[0];
        const size_t count = words.size() - 1;
        const auto wrong = [&](const std::string& form) {
            return at(std::string("'").append(key).append("' takes ").append(form));
        };
        if (key == "picture") {
            const auto width = count == 2 ? parsed<int32_t>(words[1]) : std::nullopt;
            const auto height = count == 2 ? parsed<int32_t>(words[2]) : std::nullopt;
            if (!width || !height)
                return wrong("the width and height in pixels");
            if (*width < 1 || *height < 1)
                return at("the picture size " + std::to_string(*width) + " x " +
                          std::to_string(*height) + " is not a size: both must be at least 1");
            places_.PictureWidth = *width;
            places_.PictureHeight = *height;
        } else if (key == "places") {
            if (count != 1 || (words[1] != "pixels" && words[1] != "fractions"))
                return wrong("pixels or fractions");
            places_.Units = words[1] == "pixels" ? TPlaceUnits::Pixels : TPlaceUnits::Fractions;
        } else if (key == "color-mode") {
            const auto mode = count == 1 ? whole(words[1], 0, kColorModes - 1) : std::nullopt;
            if (!mode)
                return wrong("0, 1 or 2");
            places_.ColorMode = uint8_t(*mode);
        } else if (key == "gamma") {
            const auto tone = count == 1 ? parsed<double>(words[1]) : std::nullopt;
            // Written as a negated range because from_chars accepts nan: comparisons with it are
            // false, so the negation refuses it, where tests for too small or too large would let
            // it through.
            if (!tone || !(*tone >= TNC_MIN_TONE && *tone <= TNC_MAX_TONE))
                return wrong("a number from " + number(TNC_MIN_TONE) + " to " +
                             number(TNC_MAX_TONE));
            places_.Tone = *tone;
        } else if (key == "light" || key == "dark") {
            const auto level = count == 1 ? whole(words[1], 0, kMaxLevel) : std::nullopt;
            if (!level)
                return wrong("a level from 0 to 255");
            (key == "light" ? places_.LightLevel : places_.DarkLevel) = uint8_t(*level);
        } else if (key == "auto") {
            if (count != 1 || (words[1] != "yes" && words[1] != "no"))
                return wrong("yes or no");
            places_.AutoCorrection = words[1] == "yes";
        } else if (key == "reference-color") {
            // Red, the first word, goes to index 2 and blue to index 0. An error at the second or
            // third word leaves a partly changed colour, but read then returns no places at all.
            for (size_t i = 0; i < 3; ++i) {
                const auto value = count == 3 ? whole(words[1 + i], 0, kMaxLevel) : std::nullopt;
                if (!value)
                    return wrong("red, green and blue from 0 to 255");
                places_.ReferenceColor[2 - i] = uint8_t(*value); // kept as blue, green, red
            }
        } else if (key == "region") {
            return region(words);
        } else if (key == "area") {
            return area(words);
        } else {
            return at("unknown item '" + std::string(key) + "'");
        }
        return {};
    }

    std::string region(const std::vector<std::string_view>& words) {
        const auto kind = words.size() > 1 ? indexOf(kKindWords, words[1]) : std::nullopt;
        if (!kind || words.size() < 6)
            return at("'region' takes a kind (black, white, gray, color, light, dark, negative) "
                      "and LEFT TOP RIGHT BOTTOM");
        std::array<int32_t, 4> edges{};
        for (size_t i = 0; i < 4; ++i) {
            const auto value = parsed<int32_t>(words[2 + i]);
            if (!value)
                return at("the region's edges are whole numbers, not '" +
                          std::string(words[2 + i]) + "'");
            edges[i] = *value;
        }
        TRefRegion region;
        // The cast relies on kKindWords having the order of TRefKind; a word put in the wrong
        // place would read and write the wrong kind without an error.
        region.Kind = TRefKind(*kind);
        region.Rect = {edges[0], edges[1], edges[2], edges[3]};
        if (region.Rect.Left < 0 || region.Rect.Top < 0)
            return at("the " + std::string(words[1]) + " region " + rectText(region.Rect) +
                      " starts at a negative position");
        if (region.Rect.Right <= region.Rect.Left || region.Rect.Bottom <= region.Rect.Top)
            return at("the " + std::string(words[1]) + " region " + rectText(region.Rect) +
                      " has a negative or empty size (right and bottom must lie beyond left "
                      "and top)");
        // The optional words may come in any order. A colour is taken only with the kind color;
        // after another kind it ends as an unknown word.
        for (size_t i = 6; i < words.size(); ++i) {
            const std::string_view word = words[i];
            if (word == "active") {
                region.Active = true;
            } else if (word.size() == 7 && word[0] == '#' && region.Kind == TRefKind::Color) {
                uint32_t rgb = 0;
                const auto [end, error] =
                    std::from_chars(word.data() + 1, word.data() + word.size(), rgb, 16);
                if (error != std::errc() || end != word.data() + word.size())
                    return at("the region's colour is #RRGGBB, not '" + std::string(word) + "'");
                // #996633 is read as 0x996633; red 99 moves down to the lowest byte, green stays
                // and blue 33 moves up, which gives 0x00336699.
                region.RegionColor =
                    ((rgb >> 16) & 0xFF) | (rgb & 0xFF00) | ((rgb & 0xFF) << 16); // 0x00BBGGRR
            } else {
                return at("unknown word '" + std::string(word) + "' after the region");
            }
        }
        places_.Regions.push_back(region);
        return {};
    }

    std::string area(const std::vector<std::string_view>& words) {
        const auto kind = words.size() > 1 ? indexOf(kAreaWords, words[1]) : std::nullopt;
        if (!kind || words.size() < size_t(2 + kMinAreaCorners))
            return at("'area' takes exclude or include and three corners X,Y or more");
        THatchArea area;
        area.AreaKind = int32_t(*kind);
        for (size_t i = 2; i < words.size(); ++i) {
            const std::string_view word = words[i];
            const size_t comma = word.find(',');
            // Without a comma the first part is the whole word and y is none, so 15 alone is
            // refused; 1,2,3 fails too, because 2,3 is not a whole number.
            const auto x = parsed<int32_t>(word.substr(0, comma));
            const auto y = comma == std::string_view::npos
                               ? std::nullopt
                               : parsed<int32_t>(word.substr(comma + 1));
            if (!x || !y || *x < 0 || *y < 0)
                return at("an area's corner is X,Y, both at least 0, not '" + std::string(word) +
                          "'");
            area.Points.push_back({*x, *y});
        }
        places_.Areas.push_back(std::move(area));
        return {};
    }

    // Every place must lie inside the picture it was marked on; the check waits for the end,
    // since the picture line may come after the places.
    std::string checkInside() const {
        // The lists are thrown away; this is a trial run for its error text. With the file's own
        // size the positions stay as written in either unit, so it tests the places and not their
        // scaling.
        TRefRegionList regions;
        THatchAreaList areas;
        std::string error =
            PlaceReferences(places_, places_.PictureWidth, places_.PictureHeight, regions, areas);
        return error.empty() ? error : "the places do not fit the file's own picture: " + error;
    }

    TReferencePlaces places_;
    int line_ = 0;
};

// Where a position written for the file's picture lies on a picture of another size.
int32_t placed(int32_t position, int32_t written, int32_t size, TPlaceUnits units) {
    // Left 100 written for a width of 400 goes to 250 on a width of 1000: 100 * 1000 / 400. Equal
    // sizes skip the arithmetic. The written size must not be 0 for fractions, which the check of
    // the picture line ensures for places read from a file.
    if (units == TPlaceUnits::Pixels || written == size)
        return position;
    return int32_t(std::nearbyint(double(position) * double(size) / double(written)));
}

} // namespace

// Regions and areas must match in order as well as in content. equal with both ends compares the
// lengths too, so a list that only begins like the other is different.
bool TReferencePlaces::operator==(const TReferencePlaces& other) const {
    const auto sameRegion = [](const TRefRegion& a, const TRefRegion& b) {
        return a.Rect == b.Rect && a.Kind == b.Kind && a.RegionColor == b.RegionColor &&
               a.Active == b.Active;
    };
    const auto sameArea = [](const THatchArea& a, const THatchArea& b) {
        return a.AreaKind == b.AreaKind && a.Points == b.Points;
    };
    return PictureWidth == other.PictureWidth && PictureHeight == other.PictureHeight &&
           Units == other.Units &&
           std::equal(Regions.begin(), Regions.end(), other.Regions.begin(), other.Regions.end(),
                      sameRegion) &&
           std::equal(Areas.begin(), Areas.end(), other.Areas.begin(), other.Areas.end(),
                      sameArea) &&
           ColorMode == other.ColorMode && Tone == other.Tone && LightLevel == other.LightLevel &&
           DarkLevel == other.DarkLevel && AutoCorrection == other.AutoCorrection &&
           ReferenceColor == other.ReferenceColor;
}

// Writes the settings first and then one line for each region and area, in list order, which
// PlaceReferences keeps. Nothing is checked here: the region kind indexes kKindWords directly, so
// it must be one of the seven kinds.
QByteArray WriteReferencePlaces(const TReferencePlaces& places) {
    std::string text = std::string(kSignature) + " " + std::to_string(kReferencePlacesVersion) +
                       "\n# Reference places of Varnell: regions and areas in picture pixels\n";
    text += "picture " + std::to_string(places.PictureWidth) + " " +
            std::to_string(places.PictureHeight) + "\n";
    text += std::string("places ") +
            (places.Units == TPlaceUnits::Pixels ? "pixels" : "fractions") + "\n";
    text += "color-mode " + std::to_string(places.ColorMode) + "\n";
    text += "gamma " + number(places.Tone) + "\n";
    text += "light " + std::to_string(places.LightLevel) + "\n";
    text += "dark " + std::to_string(places.DarkLevel) + "\n";
    text += std::string("auto ") + (places.AutoCorrection ? "yes" : "no") + "\n";
    const auto& color = places.ReferenceColor;
    text += "reference-color " + std::to_string(color[2]) + " " + std::to_string(color[1]) + " " +
            std::to_string(color[0]) + "\n";
    for (const TRefRegion& region : places.Regions) {
        const TIntRect& r = region.Rect;
        text += "region " + std::string(kKindWords[size_t(region.Kind)]) + " " +
                std::to_string(r.Left) + " " + std::to_string(r.Top) + " " +
                std::to_string(r.Right) + " " + std::to_string(r.Bottom);
        // PlacesReader refuses a colour word after another kind, so writing it there would make a
        // file that cannot be read back.
        if (region.Kind == TRefKind::Color)
            text += " " + hexColor(region.RegionColor);
        if (region.Active)
            text += " active";
        text += "\n";
    }
    for (const THatchArea& area : places.Areas) {
        text += "area " + std::string(kAreaWords[area.AreaKind == 1 ? 1 : 0]);
        for (const TIntPoint& p : area.Points)
            text.append(" ").append(std::to_string(p.X)).append(",").append(std::to_string(p.Y));
        text += "\n";
    }
    return QByteArray::fromStdString(text);
}

TPlacesReading ReadReferencePlaces(const QByteArray& text) {
    return PlacesReader().read(text);
}

std::string SaveReferencePlaces(const TReferencePlaces& places, const QString& path) {
    int error = 0;
    const bool saved = SaveDeviceToFile(
        path,
        [&](QIODevice& stream) {
            const QByteArray text = WriteReferencePlaces(places);
            return stream.write(text) == text.size();
        },
        &error);
    if (saved)
        return {};
    return "the file cannot be written: " + std::string(std::strerror(error));
}

TPlacesReading LoadReferencePlaces(const QString& path) {
    // Only a regular file, opened without waiting: a named pipe under the name cannot block.
    QFile file;
    if (!OpenRegularFile(file, path)) {
        // errno has to be read right after the failed open, before another call can change it;
        // EINVAL is the value that gets a text of its own.
        const std::string why = errno == EINVAL ? std::string("it is not a regular file")
                                                : std::string(std::strerror(errno));
        return {std::nullopt, "the file cannot be read: " + why};
    }
    return ReadReferencePlaces(file.readAll());
}

// Adds to the lists given and stops at the first place that does not fit, with the earlier ones
// already added; a caller that gets an error text has to drop the lists, as both callers here do.
std::string PlaceReferences(const TReferencePlaces& places, int32_t width, int32_t height,
                            TRefRegionList& regions, THatchAreaList& areas) {
    const int32_t writtenWidth = places.PictureWidth;
    const int32_t writtenHeight = places.PictureHeight;
    const auto x = [&](int32_t v) { return placed(v, writtenWidth, width, places.Units); };
    const auto y = [&](int32_t v) { return placed(v, writtenHeight, height, places.Units); };
    const auto place = [&](const TIntRect& r) {
        return TIntRect{x(r.Left), y(r.Top), x(r.Right), y(r.Bottom)};
    };
    const std::string size = std::to_string(width) + " x " + std::to_string(height);
    // Added as they are written, the list order and the active region included: the file holds
    // a window's list, which its marking rules made.
    for (const TRefRegion& written : places.Regions) {
        const TIntRect& w = written.Rect;
        const TIntRect rect = place(w);
        // Names the region as the file has it, so the user can find the line, and adds the placed
        // edges when scaling changed them.
        const std::string name =
            std::string(kKindWords[size_t(written.Kind)]) + " region " + rectText(w) +
            (rect == w ? std::string() : " (placed at " + rectText(rect) + ")");
        // An edge equal to the width or height is still inside, because right and bottom lie one
        // past the last pixel.
        if (rect.Left < 0 || rect.Top < 0 || rect.Right > width || rect.Bottom > height)
            return "the " + name + " lies outside the " + size + " picture";
        // A narrow region can vanish when scaled down: edges 10 and 11 of a width of 1000 become
        // 1.0 and 1.1 on a width of 100, and both round to 1.
        if (rect.IsEmpty())
            return "the " + name + " is empty on the " + size + " picture";
        // The copy keeps the kind, colour and active flag; the list takes over ownership.
        auto region = std::make_unique<TRefRegion>(written);
        region->Rect = rect;
        regions.Add(std::move(region));
    }
    for (const THatchArea& written : places.Areas) {
        std::vector<TIntPoint> corners;
        for (const TIntPoint& p : written.Points) {
            const TIntPoint corner{x(p.X), y(p.Y)};
            if (corner.X > width || corner.Y > height)
                return "the area's corner " + std::to_string(p.X) + "," + std::to_string(p.Y) +
                       " lies outside the " + size + " picture";
            corners.push_back(corner);
        }
        if (!areas.AddPolygon(corners, written.AreaKind))
            return "the area cannot be placed";
    }
    return {};
}

// Corrects the picture in place: it is both source and result. The places are fitted before
// anything else, so an error there returns with PlaceError set and the picture untouched.
TPlacesCorrection CorrectByPlaces(TDIBImage& picture, const TReferencePlaces& places) {
    TPlacesCorrection outcome;
    TRefRegionList regions;
    THatchAreaList areas;
    outcome.PlaceError = PlaceReferences(places, picture.Width(), picture.Height(), regions, areas);
    if (!outcome.PlaceError.empty())
        return outcome;
    // The request below holds plain pointers to this region and to the region list, so both have
    // to live until RunCorrection has returned.
    const std::unique_ptr<Region> area = AreaRegion(areas, picture.Width(), picture.Height());
    TRequestInputs in;
    in.Source = &picture;
    in.Result = &picture;
    in.Regions = &regions;
    in.AreaRegion = area.get();
    in.AutoChecked = places.AutoCorrection;
    in.LightLevel = places.LightLevel;
    in.DarkLevel = places.DarkLevel;
    in.ReferenceColor = places.ReferenceColor;
    in.CurrentColor = places.ReferenceColor;
    in.ColorMode = places.ColorMode;
    in.Tone = places.Tone;
    // StartOperationFor chooses the operation from the placed regions, so the file does not name
    // one itself; the outcome of the run is returned in Engine, apart from PlaceError.
    outcome.Engine = RunCorrection(StartOperationFor(regions), std::move(in),
                                   [](int32_t operation, TCorrectionParams& params) {
                                       return TNCDoImageOperation(operation, &params, nullptr);
                                   });
    return outcome;
}

} // namespace varnell
