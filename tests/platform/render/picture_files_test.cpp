// Pictures read by name from PNG files: the baked ones, an artist's in their place, and what
// shows when a file is missing or broken.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "../../support/baked_art.h"
#include "../../support/temp_assets.h"
#include "art/art.h"
#include "platform/engine/debug_log.h"
#include "platform/render/picture_files.h"

namespace crestline {
namespace {

using testing::TempAssets;

Picture solid(int w, int h, std::array<std::uint8_t, 4> rgba) {
    Picture p(w, h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) p.set(x, y, rgba);
    return p;
}

class PictureFilesTest : public ::testing::Test {
protected:
    PictureFilesTest() { log.setEcho(false); }
    void write(const std::string& relative, const std::vector<std::uint8_t>& bytes) const {
        std::filesystem::create_directories(std::filesystem::path(assets.path(relative)).parent_path());
        std::ofstream(assets.path(relative), std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    }
    void writeText(const std::string& relative, const std::string& text) const {
        write(relative, std::vector<std::uint8_t>(text.begin(), text.end()));
    }
    // The assets' pictures first, then the ones this build baked.
    std::vector<std::string> folders() const {
        std::vector<std::string> f{assets.path("pictures")};
        for (const auto& baked : testing::bakedPictureFolders()) f.push_back(baked);
        return f;
    }
    DebugLog log;
    TempAssets assets;
};

// The files hold the pictures exactly as drawn, with the look each was drawn for.
TEST_F(PictureFilesTest, BakedPicturesAreTheDrawnOnes) {
    PictureFiles files(testing::bakedPictureFolders(), log);
    for (const char* name : {"coin", "panel", "sky_night", "ground_ice", "car_truck", "dial_speed"}) {
        SCOPED_TRACE(name);
        const ArtPiece drawn = drawArt(name);
        const ArtPiece* read = files.find(name);
        ASSERT_NE(read, nullptr);
        EXPECT_EQ(read->picture.rgba, drawn.picture.rgba);
        EXPECT_EQ(read->look, drawn.look);
        EXPECT_EQ(files.look(name), drawn.look) << "known before the file is read";
    }
    EXPECT_TRUE(log.lines().empty());
}

TEST_F(PictureFilesTest, EveryDrawnPieceHasAFile) {
    PictureFiles files(testing::bakedPictureFolders(), log);
    for (const std::string& name : artNames()) EXPECT_NE(files.find(name), nullptr) << name;
    EXPECT_TRUE(log.lines().empty());
}

// A scene reads what it shows and no more; each file once.
TEST_F(PictureFilesTest, PicturesAreReadWhenFirstAskedFor) {
    PictureFiles files(testing::bakedPictureFolders(), log);
    EXPECT_EQ(files.loaded(), 0u);
    const ArtPiece* first = files.find("sky_desert");
    EXPECT_EQ(files.find("sky_desert"), first);
    EXPECT_EQ(files.loaded(), 1u);
}

// Released, a piece is read again as it was; one whose reading was reported keeps its
// pixels, so that the log names each broken file once.
TEST_F(PictureFilesTest, AReleasedPictureIsReadAgainWhenAskedFor) {
    writeText("pictures/pictures.json", R"({ "gone": {} })");
    PictureFiles files(folders(), log);
    const std::vector<std::uint8_t> coin = files.find("coin")->picture.rgba;
    EXPECT_TRUE(files.release("coin"));
    EXPECT_EQ(files.loaded(), 0u);
    EXPECT_FALSE(files.release("coin")) << "nothing left to let go";
    ASSERT_NE(files.find("coin"), nullptr);
    EXPECT_EQ(files.find("coin")->picture.rgba, coin);

    ASSERT_NE(files.find("gone"), nullptr);
    EXPECT_FALSE(files.release("gone"));
    EXPECT_EQ(files.find("gone")->picture.rgba, PictureFiles::standIn().rgba);
    EXPECT_EQ(log.lines().size(), 1u);
    EXPECT_FALSE(files.release("never asked for"));
}

TEST_F(PictureFilesTest, AnAssetPictureReplacesTheBakedOne) {
    write("pictures/coin.png", encodePng(solid(4, 4, {255, 0, 0, 255})));
    writeText("pictures/pictures.json", R"({ "coin": { "slice": 1 } })");
    PictureFiles files(folders(), log);
    const ArtPiece* coin = files.find("coin");
    ASSERT_NE(coin, nullptr);
    EXPECT_EQ(coin->picture.width, 4);
    EXPECT_EQ(coin->picture.at(2, 2)[0], 255);
    EXPECT_EQ(coin->look.slice, 1) << "the assets' list wins over the baked one";
    EXPECT_EQ(files.find("pill")->picture.rgba, drawArt("pill").picture.rgba) << "the others stay the baked ones";
    EXPECT_EQ(files.look("panel"), drawArt("panel").look) << "looks the assets' list leaves out stay";
}

// A new picture needs no list entry: a file under a new name is drawn plainly.
TEST_F(PictureFilesTest, APictureOnlyTheAssetsHoldIsFound) {
    write("pictures/flag.png", encodePng(solid(3, 2, {0, 0, 255, 255})));
    PictureFiles files(folders(), log);
    ASSERT_NE(files.find("flag"), nullptr);
    EXPECT_EQ(files.find("flag")->look, PictureLook{});
}

// A broken replacement costs the replacement, never the run: the baked one shows and the
// log names the file.
TEST_F(PictureFilesTest, ABrokenAssetPictureFallsBackToTheBakedOne) {
    struct Case { const char* what; std::vector<std::uint8_t> bytes; };
    auto cut = encodePng(solid(8, 8, {1, 2, 3, 255}));
    cut.resize(cut.size() / 2);
    const Case cases[] = {{"empty", {}}, {"not a PNG", {'G', 'I', 'F', '8', '9', 'a'}}, {"cut short", cut}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        write("pictures/wheel.png", c.bytes);
        DebugLog fresh;
        fresh.setEcho(false);
        PictureFiles files(folders(), fresh);
        ASSERT_NE(files.find("wheel"), nullptr);
        EXPECT_EQ(files.find("wheel")->picture.rgba, drawArt("wheel").picture.rgba);
        EXPECT_TRUE(fresh.contains("wheel.png is not a usable PNG"));
    }
}

// A listed picture with no usable file anywhere is drawn as a stand-in nobody can miss; a
// name nobody lists or holds is no picture at all (a snapshot not taken yet).
TEST_F(PictureFilesTest, MissingPicturesAreStandInsOrNothing) {
    writeText("pictures/pictures.json", R"({ "gone": {}, "broken": { "keepAspect": true } })");
    write("pictures/broken.png", {'x'});
    PictureFiles files({assets.path("pictures")}, log);
    for (const char* name : {"gone", "broken"}) {
        SCOPED_TRACE(name);
        ASSERT_NE(files.find(name), nullptr);
        EXPECT_EQ(files.find(name)->picture.rgba, PictureFiles::standIn().rgba);
    }
    EXPECT_TRUE(files.find("broken")->look.keepAspect);
    for (const char* name : {"snapshot-1", "", "../pictures/gone", "..", "."}) EXPECT_EQ(files.find(name), nullptr) << name;
    EXPECT_TRUE(log.contains("\"gone\" is drawn as a stand-in"));
}

// A folder without a list, or with a broken one, still shows its files.
TEST_F(PictureFilesTest, ABrokenListLosesOnlyTheLooks) {
    struct Case { const char* what; std::string list; const char* logged; };
    const Case cases[] = {
        {"no list", "", "no picture list"},
        {"not JSON", "{ slice", "is no picture list"},
        {"not an object", "[1, 2]", "is no picture list"},
        {"a wrong type", R"({ "dot": { "slice": "wide" } })", "a value of the wrong type"},
        {"a short tint", R"({ "dot": { "deepTint": [1, 1] } })", "deepTint is not three numbers"},
        {"a negative slice", R"({ "dot": { "slice": -2 } })", "slice is negative"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TempAssets folder;
        std::filesystem::create_directories(folder.path("pictures"));
        folder.write("pictures/dot.png", [] { auto b = encodePng(solid(2, 2, {9, 9, 9, 255})); return std::string(b.begin(), b.end()); }());
        if (!c.list.empty()) folder.write("pictures/pictures.json", c.list);
        DebugLog fresh;
        fresh.setEcho(false);
        PictureFiles files({folder.path("pictures")}, fresh);
        ASSERT_NE(files.find("dot"), nullptr);
        EXPECT_EQ(files.find("dot")->look, PictureLook{});
        EXPECT_TRUE(fresh.contains(c.logged)) << (fresh.lines().empty() ? "" : fresh.lines().front().text);
    }
}

TEST(PictureList, LooksReadBackAsWritten) {
    const std::map<std::string, PictureLook> looks{
        {"plain", {}}, {"panel", {24, false, {1, 1, 1, 1}}}, {"dial", {0, true, {1, 1, 1, 1}}},
        {"ground", {0, false, {0.5f, 0.25f, 0.75f, 1}}}};
    EXPECT_EQ(readPictureList(writePictureList(looks)), looks);
}

}  // namespace
}  // namespace crestline
