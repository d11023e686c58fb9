// The stored pictures as the game reads them: sizes, the exact geometry of the background,
// the discs and the arrow, the icon's file layout, and that the generator still makes the
// committed files byte for byte. The version record, whole in the executable, and no
// environment variable of ours named in it.
#include <gtest/gtest.h>

#include <unistd.h>

#include <array>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "assets/version.h"
#include "runtime/picture.h"

namespace {

namespace fs = std::filesystem;

// Colours are 0xRRGGBB with no bits above the red byte, since the tests compare them with PixelAt
// for equality: DiscBlue fills the low byte alone.
constexpr uint32_t White = 0xFFFFFF;
constexpr uint32_t Black = 0x000000;
constexpr uint32_t Teal = 0x008080;
constexpr uint32_t DiscBlue = 0x0000FF;
constexpr uint32_t HandPink = 0xFF9F9F;
constexpr uint32_t BandFirst = 0x13CCFF;
constexpr uint32_t BandLast = 0xFEFEFF;

// Nine is the most that fits the discs' pictures: disc k begins at column 90 - 10 * k, which is 0
// for disc 9.
constexpr int DiscCount = 9;
constexpr int DiscMiddleRow = 9;
// The pegs stand 204 columns apart. Each centre is its left edge plus 7, the middle of 15 columns,
// so 94 gives 101; change the two arrays together.
constexpr std::array<int, 3> PegLefts = {94, 298, 502};
constexpr std::array<int, 3> PegCentres = {101, 305, 509};
constexpr int PegWidth = 15;
// Row bounds are inclusive and follow on without a gap: rounded rows 124 and 125, body 126 to 353,
// base 354 to 368, band 369 to 406, the last row of a picture 407 high.
constexpr int PegTopRow = 124;
constexpr int PegBodyTop = 126;
constexpr int PegBodyBottom = 353;
constexpr int BaseTop = 354;
constexpr int BaseBottom = 368;
constexpr int BandTop = 369;
constexpr int BandBottom = 406;

// Reads the picture through the resources, as the program does; ReadFile below takes the committed
// file from disk instead.
rt::Picture Load(const std::string& name) { return rt::Picture::FromResource(":/pictures/" + name); }

std::string DiscName(int k) { return "disc" + std::to_string(k) + ".bmp"; }

// The shift binds tighter than the mask: for HandPink, shift 16 gives 0xFF and shift 8 gives 0x9F.
int Channel(uint32_t rgb, int shift) { return static_cast<int>(rgb >> shift & 0xFF); }

// The committed pictures, found from this source file: tests/ lies in the project root.
fs::path PicturesFolder() { return fs::path(__FILE__).parent_path().parent_path() / "assets" / "pictures"; }

// A file that cannot be opened yields no bytes and no error, so callers notice it by a size or
// content that does not match.
std::vector<char> ReadFile(const fs::path& path) {
    std::ifstream file(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}

// Takes up to four bytes, highest first, so the bytes 36 00 in hex read as 54. The cast keeps a
// byte above 0x7F from being sign-extended over the rest of the value, and at() throws instead of
// reading past the end.
uint32_t LittleEndian(const std::vector<char>& bytes, size_t at, int size) {
    uint32_t value = 0;
    for (int i = size - 1; i >= 0; --i) value = value << 8 | static_cast<uint8_t>(bytes.at(at + i));
    return value;
}

TEST(Pictures, EveryPictureHasItsSize) {
    struct Case {
        std::string name;
        int width, height;
    };
    std::vector<Case> cases = {{"background.bmp", 627, 407}, {"arrow.bmp", 32, 58},   {"icon.ico", 32, 32},
                               {"victory.bmp", 311, 233},    {"about.bmp", 302, 335}};
    // Every disc picture has the same size whatever the disc's width; the columns beside a narrow
    // disc are white.
    for (int k = 1; k <= DiscCount; ++k) cases.push_back({DiscName(k), 199, 19});
    for (const Case& c : cases) {
        const rt::Picture picture = Load(c.name);
        ASSERT_FALSE(picture.IsEmpty()) << c.name;
        EXPECT_EQ(picture.WidthPixels(), c.width) << c.name;
        EXPECT_EQ(picture.HeightPixels(), c.height) << c.name;
    }
}

// The columns of one row that hold the given colour.
std::set<int> ColumnsOf(const rt::Picture& picture, int row, uint32_t colour) {
    std::set<int> columns;
    for (int x = 0; x < picture.WidthPixels(); ++x)
        if (picture.PixelAt(x, row) == colour) columns.insert(x);
    return columns;
}

// Both ends belong to the span: Span(94, 108) holds 15 columns. It is empty when first is greater
// than last.
std::set<int> Span(int first, int last) {
    std::set<int> columns;
    for (int x = first; x <= last; ++x) columns.insert(x);
    return columns;
}

TEST(Background, PegsAreTealWithRoundedTopsAndNothingElseAboveTheBar) {
    const rt::Picture picture = Load("background.bmp");
    std::set<int> row124, row125, body;
    for (const int left : PegLefts) {
        // For the first peg, row 124 covers columns 96 to 106, row 125 covers 95 to 107 and the
        // body 94 to 108: the top loses two columns at each side, then one. The pegs' spans never
        // overlap, so merging loses nothing.
        row124.merge(Span(left + 2, left + 12));
        row125.merge(Span(left + 1, left + 13));
        body.merge(Span(left, left + PegWidth - 1));
    }
    // A fully white row just above fixes the pegs' top at row 124 exactly.
    EXPECT_TRUE(ColumnsOf(picture, PegTopRow - 1, White).size() == static_cast<size_t>(picture.WidthPixels()));
    EXPECT_EQ(ColumnsOf(picture, PegTopRow, Teal), row124);
    EXPECT_EQ(ColumnsOf(picture, PegTopRow + 1, Teal), row125);
    for (const int centre : PegCentres) EXPECT_EQ(picture.PixelAt(centre, PegTopRow), Teal);

    // The body rows are teal across each peg, bar the white highlight stroke near its top.
    for (int row = PegBodyTop; row <= PegBodyBottom; ++row) {
        // Each row starts again from the full body, as the highlight takes different columns: for
        // the first peg, column 98 in row 126 and column 97 in rows 127 to 129.
        std::set<int> expected = body;
        for (const int left : PegLefts) {
            if (row == PegBodyTop) expected.erase(left + 4);
            if (row > PegBodyTop && row <= PegBodyTop + 3) expected.erase(left + 3);
        }
        ASSERT_EQ(ColumnsOf(picture, row, Teal), expected) << "row " << row;
    }
    for (const int left : PegLefts) {
        // The comparison above shows only that these pixels are not teal; here they must be white.
        EXPECT_EQ(picture.PixelAt(left + 4, PegBodyTop), White);
        for (int row = PegBodyTop + 1; row <= PegBodyTop + 3; ++row) EXPECT_EQ(picture.PixelAt(left + 3, row), White);
    }

    // Everything above the bar that is not a peg is white.
    for (int row = 0; row <= PegBodyBottom; ++row)
        for (int x = 0; x < picture.WidthPixels(); ++x) {
            // No third colour may occur, such as a blended edge. In the peg rows, where the teal
            // columns are already known exactly, this leaves white for all the rest.
            const uint32_t pixel = picture.PixelAt(x, row);
            ASSERT_TRUE(pixel == White || pixel == Teal) << x << "," << row;
        }
    for (const int left : PegLefts)
        for (int row = PegTopRow; row <= PegBodyBottom; ++row) {
            EXPECT_EQ(picture.PixelAt(left - 1, row), White);
            EXPECT_EQ(picture.PixelAt(left + PegWidth, row), White);
        }
}

TEST(Background, BaseBarAndFadingBandSpanTheWidth) {
    const rt::Picture picture = Load("background.bmp");
    const int width = picture.WidthPixels();
    for (int row = BaseTop; row <= BaseBottom; ++row)
        EXPECT_EQ(ColumnsOf(picture, row, Teal).size(), static_cast<size_t>(width)) << "row " << row;

    EXPECT_EQ(picture.PixelAt(0, BandTop), BandFirst);
    EXPECT_EQ(picture.PixelAt(0, BandBottom), BandLast);
    // Counts the rows of the present colour so far, the band's first row included. Two equal rows
    // make 2, a new colour goes back to 1, and a third equal row would make 3 and fail.
    int stepHeight = 1;
    for (int row = BandTop; row <= BandBottom; ++row) {
        const uint32_t colour = picture.PixelAt(0, row);
        // Once a row is known to be one colour throughout, its pixel in column 0 can stand for it
        // in the comparisons below.
        EXPECT_EQ(ColumnsOf(picture, row, colour).size(), static_cast<size_t>(width)) << "row " << row << " is flat";
        // The row above the band's first is the teal base bar, which is no part of the fade.
        if (row == BandTop) continue;
        const uint32_t above = picture.PixelAt(0, row - 1);
        // Channels are compared one by one because whole values can hide a drop: 0x14CBFF is
        // greater than 0x13CCFF although its green is lower. Blue starts at 0xFF and so has to
        // stay there.
        for (const int shift : {16, 8, 0}) EXPECT_GE(Channel(colour, shift), Channel(above, shift)) << "row " << row;
        stepHeight = colour == above ? stepHeight + 1 : 1;
        EXPECT_LE(stepHeight, 2) << "row " << row;
    }
}

// The parameter is the disc's number, 1 for the smallest; it selects both the picture and the
// expected width.
class Disc : public testing::TestWithParam<int> {};

TEST_P(Disc, IsABlueBarCentredWithRoundedEnds) {
    const int k = GetParam();
    const rt::Picture picture = Load(DiscName(k));
    // Each number adds 10 columns at either end around the fixed middle column 99: disc 1 spans 80
    // to 118, disc 9 spans 0 to 198, the whole picture.
    const int left = 90 - 10 * k, right = 108 + 10 * k;
    EXPECT_EQ(ColumnsOf(picture, DiscMiddleRow, DiscBlue), Span(left, right));
    for (int row = 0; row < picture.HeightPixels(); ++row)
        for (int x = 0; x < picture.WidthPixels(); ++x) {
            const uint32_t pixel = picture.PixelAt(x, row);
            ASSERT_TRUE(pixel == White || pixel == DiscBlue) << x << "," << row;
            // Holds in every row, so no row is wider than the middle one.
            if (x < left || x > right) {
                ASSERT_EQ(pixel, White) << x << "," << row;
            }
        }
    // The corners are white: rows 0/18, 1/17 and 2/16 lose 3, 2 and 1 pixels at each end.
    const int bottom = picture.HeightPixels() - 1;
    // Each pair is the distance from the top or bottom edge and the columns lost there. For disc 1
    // in row 0, column 82 is the last white one and 83 the first blue; at the other end 115 is
    // blue and 116 white.
    for (const auto& [fromEdge, cut] : {std::pair{0, 3}, {1, 2}, {2, 1}})
        for (const int row : {fromEdge, bottom - fromEdge}) {
            EXPECT_EQ(picture.PixelAt(left + cut - 1, row), White) << "row " << row;
            EXPECT_EQ(picture.PixelAt(left + cut, row), DiscBlue) << "row " << row;
            EXPECT_EQ(picture.PixelAt(right - cut + 1, row), White) << "row " << row;
            EXPECT_EQ(picture.PixelAt(right - cut, row), DiscBlue) << "row " << row;
        }
}

// Range leaves out its end, hence the + 1 to reach disc 9.
INSTANTIATE_TEST_SUITE_P(AllNine, Disc, testing::Range(1, DiscCount + 1));

TEST(Arrow, PinkHandOutlinedInBlackWithTheFingertipInColumns19And20) {
    const rt::Picture picture = Load("arrow.bmp");
    // Rows are visited downwards, so the last row with a pixel that isn't white remains. A blank
    // picture leaves -1, which must stop the test before it is used as a row.
    int lowest = -1;
    std::set<uint32_t> colours;
    for (int row = 0; row < picture.HeightPixels(); ++row)
        for (int x = 0; x < picture.WidthPixels(); ++x) {
            const uint32_t pixel = picture.PixelAt(x, row);
            colours.insert(pixel);
            if (pixel != White) lowest = row;
        }
    ASSERT_GE(lowest, 0);
    std::set<int> tip;
    for (int x = 0; x < picture.WidthPixels(); ++x)
        if (picture.PixelAt(x, lowest) != White) tip.insert(x);
    EXPECT_EQ(tip, (std::set<int>{19, 20}));
    EXPECT_TRUE(colours.count(HandPink) && colours.count(Black) && colours.count(White));
    // A shade of pink here has full red and equal green and blue. White meets that too, so only
    // black needs naming.
    for (const uint32_t colour : colours)  // black, white and shades of pink only
        EXPECT_TRUE(colour == Black || (Channel(colour, 16) == 0xFF && Channel(colour, 8) == Channel(colour, 0)))
            << std::hex << colour;
}

TEST(IconFile, HoldsOne32By32ImageOf256ColoursWithoutTransparency) {
    const std::vector<char> ico = ReadFile(PicturesFolder() / "icon.ico");
    // A 6-byte file header and one 16-byte directory entry come first. The image is a 40-byte
    // header, 256 palette entries of 4 bytes, 32 * 32 pixel bytes and the mask of 32 rows of 4
    // bytes: 40 + 1024 + 1024 + 128 = 2216.
    constexpr size_t HeaderSize = 6 + 16, ImageSize = 2216, MaskSize = 128;
    // Settles the size first, so that every offset read below lies inside the file.
    ASSERT_EQ(ico.size(), HeaderSize + ImageSize);
    EXPECT_EQ(LittleEndian(ico, 0, 2), 0u);
    EXPECT_EQ(LittleEndian(ico, 2, 2), 1u);  // an icon
    EXPECT_EQ(LittleEndian(ico, 4, 2), 1u);  // one image
    EXPECT_EQ(LittleEndian(ico, 6, 1), 32u);
    EXPECT_EQ(LittleEndian(ico, 7, 1), 32u);
    // The count is a single byte, which cannot hold 256; the format writes 0 for it.
    EXPECT_EQ(LittleEndian(ico, 8, 1), 0u);  // 256 colours
    EXPECT_EQ(LittleEndian(ico, 12, 2), 8u);
    EXPECT_EQ(LittleEndian(ico, 14, 4), ImageSize);
    EXPECT_EQ(LittleEndian(ico, 18, 4), HeaderSize);
    EXPECT_EQ(LittleEndian(ico, HeaderSize, 4), 40u);
    EXPECT_EQ(LittleEndian(ico, HeaderSize + 4, 4), 32u);
    EXPECT_EQ(LittleEndian(ico, HeaderSize + 8, 4), 64u);  // image and mask
    EXPECT_EQ(LittleEndian(ico, HeaderSize + 14, 2), 8u);
    EXPECT_EQ(LittleEndian(ico, HeaderSize + 16, 4), 0u);  // not compressed
    // The mask ends the file. A zero bit means an opaque pixel, so all bytes zero means no
    // transparency.
    for (size_t i = ico.size() - MaskSize; i < ico.size(); ++i) ASSERT_EQ(ico[i], 0) << "mask byte " << i;
}

TEST(BitmapFiles, AreUncompressed24BitBottomUpWithPaddedRows) {
    // The 14-byte file header and the 40-byte information header, with the pixels directly after
    // them.
    constexpr uint32_t HeaderSize = 54;
    for (const auto& entry : fs::directory_iterator(PicturesFolder())) {
        if (entry.path().extension() != ".bmp") continue;
        const std::vector<char> bmp = ReadFile(entry.path());
        const std::string name = entry.path().filename().string();
        ASSERT_GE(bmp.size(), HeaderSize) << name;
        EXPECT_EQ(std::string(bmp.data(), 2), "BM") << name;
        const uint32_t width = LittleEndian(bmp, 18, 4), height = LittleEndian(bmp, 22, 4);
        EXPECT_EQ(LittleEndian(bmp, 10, 4), HeaderSize) << name;
        EXPECT_EQ(LittleEndian(bmp, 28, 2), 24u) << name;
        EXPECT_EQ(LittleEndian(bmp, 30, 4), 0u) << name;
        // The height is a signed field, negative for rows stored top-down; read as unsigned, a
        // negative one is at least 0x80000000.
        EXPECT_LT(height, 0x80000000u) << name << " is stored bottom-up";
        // Rows are padded to a multiple of four bytes: a disc's 199 pixels take 597 bytes, stored
        // as 600, so its file has 54 + 600 * 19 = 11454 bytes.
        EXPECT_EQ(bmp.size(), HeaderSize + (width * 3 + 3) / 4 * 4 * height) << name;
        EXPECT_EQ(LittleEndian(bmp, 2, 4), bmp.size()) << name;
    }
}

// The texts of a file as `strings` lists them: each run of four or more printable
// characters, with the number of times it occurs.
std::map<std::string, int> PrintableRuns(const std::vector<char>& bytes) {
    constexpr size_t ShortestRun = 4;
    std::map<std::string, int> runs;
    std::string run;
    for (const char byte : bytes) {
        // Bytes above 0x7F end a run whether char is signed or not: they are either below the
        // space or above the tilde.
        if ((byte >= ' ' && byte <= '~') || byte == '\t') {
            run += byte;
            continue;
        }
        if (run.size() >= ShortestRun) ++runs[run];
        run.clear();
    }
    // A run that reaches the end of the file has no byte after it to close it.
    if (run.size() >= ShortestRun) ++runs[run];
    return runs;
}

// The test binaries lie in <build>/tests/, the game's executable in <build>/.
fs::path BuildFolder() { return fs::read_symlink("/proc/self/exe").parent_path().parent_path(); }

TEST(VersionRecord, EveryEntryIsPlainTextInTheExecutableWithItsName) {
    struct Entry {
        std::string name;
        const char* stored;
        std::string value;
    };
    const Entry entries[] = {
        {"FixedFileVersion", version::FixedFileVersion, "1.0.0.0"},
        {"FixedProductVersion", version::FixedProductVersion, "1.0.0.0"},
        {"FileType", version::FileType, "application"},
        {"FileVersion", version::FileVersion, "1.00"},
        {"ProductVersion", version::ProductVersion, "1.00"},
        {"ProductName", version::ProductName, "Tov Pelko 1.0"},
        {"InternalName", version::InternalName, "Tov Pelko"},
        {"OriginalFilename", version::OriginalFilename, "Tov Pelko.exe"},
        {"CompanyName", version::CompanyName, "Dornesk International"},
        {"LegalCopyright", version::LegalCopyright, "Copyright (C) 2003 Dornesk International"},
        {"Comments", version::Comments,
         "No drugs, no smoking, no free sex, nonggeng ???? This game is very ugly like you !!"},
    };
    const fs::path executable = BuildFolder() / "tov-pelko";
    ASSERT_TRUE(fs::exists(executable)) << executable;
    const std::map<std::string, int> texts = PrintableRuns(ReadFile(executable));
    for (const Entry& entry : entries) {
        // The stored text carries its own name, as in "FileVersion=1.00", and Value must give back
        // the part after the equals sign.
        EXPECT_EQ(entry.stored, entry.name + "=" + entry.value);
        EXPECT_EQ(version::Value(entry.stored), entry.value) << entry.name;
        // Looks for the entry as a complete run: other printable characters directly before or
        // after it in the executable would make a different text, and the entry would not be
        // found.
        EXPECT_TRUE(texts.contains(entry.stored)) << "'" << entry.stored << "' in " << executable;
    }
}

// The shipped game reads no environment of its own: no variable of ours is named in it.
// A benchmark build's game reads the start-up probe's.
TEST(Executable, NamesNoEnvironmentOfItsOwn) {
    const fs::path executable = BuildFolder() / "tov-pelko";
    ASSERT_TRUE(fs::exists(executable)) << executable;
    std::set<std::string> named;
    // The prefix counts anywhere in a run, and the whole run is kept, so a failure shows the text
    // around the name.
    for (const auto& [text, count] : PrintableRuns(ReadFile(executable)))
        if (text.find("TOVPELKO_") != std::string::npos) named.insert(text);
#ifdef TOVPELKO_FIRST_FRAME_PROBE
    EXPECT_EQ(named, std::set<std::string>{"TOVPELKO_FIRST_FRAME"});
#else
    EXPECT_EQ(named, std::set<std::string>{});
#endif
}

// The generator lies beside the test binaries: <build>/tests/ and <build>/tools/.
TEST(Generator, MakesTheCommittedFilesByteForByte) {
    const fs::path generator = BuildFolder() / "tools" / "make_pictures";
    if (!fs::exists(generator)) GTEST_SKIP() << "not built: " << generator;
    // mkdtemp replaces the six X's in this string itself, which is therefore not const and holds
    // the folder's real name afterwards.
    std::string folderTemplate = (fs::temp_directory_path() / "pictures.XXXXXX").string();
    ASSERT_NE(mkdtemp(folderTemplate.data()), nullptr);
    const fs::path output = folderTemplate;
    // The command goes through a shell; the single quotes keep a path with spaces one argument.
    const std::string command = std::string(1, '\'') + generator.string() + "' '" + output.string() + "'";
    ASSERT_EQ(std::system(command.c_str()), 0);

    std::set<std::string> made, committed;
    for (const auto& entry : fs::directory_iterator(output)) made.insert(entry.path().filename().string());
    for (const auto& entry : fs::directory_iterator(PicturesFolder())) committed.insert(entry.path().filename().string());
    // Comparing the names both ways also catches a committed file that the generator no longer
    // makes, which the loop over the made files would pass by.
    EXPECT_EQ(made, committed);
    for (const std::string& name : made)
        EXPECT_TRUE(ReadFile(output / name) == ReadFile(PicturesFolder() / name)) << name << " differs";
    fs::remove_all(output);
}

}  // namespace
