// The one reader of files and assets: whole files, paths inside the assets, the manifest.
#include <gtest/gtest.h>
#include <stdlib.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/assets/asset_reader.h"

namespace {

namespace fs = std::filesystem;

// Checks reading and listing of asset files against real files on disk. Each fixture test gets its
// own temporary folder, fills it with Write, and points a reader at it or at a folder inside it.
// The cases cover exact bytes, which paths count as asset paths, size limits, error texts, and
// listing a folder from the manifest. The last test uses no fixture and compares the game's own
// manifest with the files in its assets folder.
class AssetReaderTest : public ::testing::Test {
 protected:
  // mkdtemp creates the folder and writes its final name over the X's in place, so pattern must be
  // a writable string, and dir can only be set after the call.
  void SetUp() override {
    std::string pattern = (fs::temp_directory_path() / "dino-assets-XXXXXX").string();
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    dir = pattern;
  }
  // The error_code overload keeps a failed removal from throwing out of the teardown.
  void TearDown() override {
    std::error_code ec;
    fs::remove_all(dir, ec);
  }
  // Opening a stream does not create folders, so the parents are made first. Binary mode keeps
  // line ends as given, and the temporary stream closes at the end of the statement, so the bytes
  // are on file before a test reads them.
  void Write(const std::string& file, const std::string& bytes) {
    fs::create_directories((dir / file).parent_path());
    std::ofstream(dir / file, std::ios::binary) << bytes;
  }
  fs::path dir;
};

TEST_F(AssetReaderTest, ReadsAWholeAssetByteForByte) {
  // The length is passed because a string built from the literal alone would stop at the zero byte
  // and hold only the first four characters.
  const std::string bytes("head\0\x80\xff\r\nend", 11);  // a zero, high bytes, a Windows line end
  Write("models/Part.bin", bytes);
  const rt::AssetReader assets(dir.string());
  EXPECT_EQ(assets.PathOf("models/Part.bin"), (dir / "models/Part.bin").string());
  std::string text, error;
  ASSERT_TRUE(assets.Read("models/Part.bin", &text, &error)) << error;
  EXPECT_EQ(text, bytes);
  EXPECT_TRUE(assets.Exists("models/Part.bin"));
  EXPECT_FALSE(assets.Exists("models"));  // a folder is no asset
  EXPECT_FALSE(assets.Exists("models/Gone.bin"));
  // A root given with its slash makes the same names.
  EXPECT_EQ(rt::AssetReader(dir.string() + "/").PathOf("models/Part.bin"), assets.PathOf("models/Part.bin"));
}

TEST_F(AssetReaderTest, RefusesPathsThatLeaveTheAssetsWithoutOpeningThem) {
  Write("inside/secret.txt", "x");
  // This file really exists one level above the reader's root, so reading ../secret.txt fails
  // because of the path rule and not because the file is missing.
  Write("secret.txt", "outside");
  const rt::AssetReader assets((dir / "inside").string());
  for (const char* path :
       {"", "/etc/passwd", "../secret.txt", "a/../../secret.txt", "./secret.txt", "a//b", "a/", "..", "a\\..\\b"}) {
    SCOPED_TRACE(path);
    EXPECT_FALSE(rt::IsAssetPath(path));
    // A refused read must leave the caller's text alone, so it starts with a value that would show
    // any write.
    std::string text = "unchanged", error;
    EXPECT_FALSE(assets.Read(path, &text, &error));
    EXPECT_EQ(text, "unchanged");
    EXPECT_NE(error.find("not a path inside the assets"), std::string::npos) << error;
    EXPECT_FALSE(assets.Exists(path));
    EXPECT_EQ(assets.PathOf(path), "");
  }
  // Two dots are refused only as a whole path segment. Names that merely begin or end with them,
  // such as ..x and x.., are ordinary.
  for (const char* path : {"secret.txt", "a/b.c", "scenes/Level1.json", "..x/y", "x.."})
    EXPECT_TRUE(rt::IsAssetPath(path)) << path;
}

TEST_F(AssetReaderTest, WholeFileFaultsNameTheFileAndLeaveTheTextAsItWas) {
  Write("big.json", std::string(100, 'x'));
  fs::create_directories(dir / "folder");
  struct Case {
    std::string path;
    std::size_t limit;
    std::string message;
  };
  // ReadWholeFile takes a plain file path, not an asset path, and repeats that path at the start
  // of its errors. A folder and a missing file get the same message.
  const std::string big = (dir / "big.json").string(), folder = (dir / "folder").string(),
                    gone = (dir / "gone.json").string();
  for (const Case& c :
       {Case{gone, 1000, gone + ": cannot read the file"}, Case{folder, 1000, folder + ": cannot read the file"},
        Case{big, 99, big + ": the file is 100 bytes, larger than the limit of 99 bytes"}}) {
    std::string text = "unchanged", error;
    EXPECT_FALSE(rt::ReadWholeFile(c.path, &text, &error, c.limit));
    EXPECT_EQ(error, c.message);
    EXPECT_EQ(text, "unchanged");
  }
  std::string text, error;
  // With a file of 100 bytes, a limit of 99 refuses it and a limit of 100 accepts it.
  EXPECT_TRUE(rt::ReadWholeFile(big, &text, &error, 100)) << error;  // the limit itself is allowed
  EXPECT_EQ(text.size(), 100u);
  Write("empty.json", "");
  // An empty file is a success, so the old text has to be replaced by nothing; a failure would
  // have kept it.
  text = "old";
  EXPECT_TRUE(rt::ReadWholeFile((dir / "empty.json").string(), &text, &error)) << error;
  EXPECT_EQ(text, "");
  std::string none;
  EXPECT_FALSE(rt::AssetReader("").Read("scenes/Demo.json", &none, &error));  // no assets at all
}

// The package root hands asset paths to SDL's file streams as they stand: on Android those
// open inside the app's package; elsewhere they are relative to the working folder.
TEST_F(AssetReaderTest, PackageRootOpensAssetPathsAsTheyStand) {
  Write("scenes/Demo.json", "{}");
  Write("manifest.txt", rt::AssetReader::ManifestText({"scenes/Demo.json"}));
  // The working folder belongs to the whole process, so it is saved here and restored before the
  // first check. Results are kept in variables meanwhile, since an ASSERT that returned early
  // would leave later tests in a folder TearDown deletes.
  const fs::path before = fs::current_path();
  fs::current_path(dir);
  const rt::AssetReader package{std::string(rt::AssetReader::kPackage)};
  std::string text, error;
  const bool read = package.Read("scenes/Demo.json", &text, &error);
  const auto listed = package.List("scenes", ".json", &error);
  fs::current_path(before);
  EXPECT_TRUE(package.package());
  EXPECT_EQ(package.PathOf("scenes/Demo.json"), "scenes/Demo.json");
  ASSERT_TRUE(read) << error;
  EXPECT_EQ(text, "{}");
  EXPECT_EQ(listed, (std::vector<std::string>{"scenes/Demo.json"}));
}

TEST_F(AssetReaderTest, ListsOneFolderOfTheManifestBySuffix) {
  // Only the manifest is written, none of the files it names, so the listing comes from the
  // manifest's lines and not from the disk.
  Write("manifest.txt",
        "# a comment\r\n"
        "scenes/Level2.json\r\n"
        "scenes/Level1.json\n"
        "\n"
        "scenes/Level1.json\n"      // twice: listed once
        "scenes/old/Level0.json\n"  // a folder below
        "scenes/notes.txt\n"
        "scenes/.json\n"           // nothing before the suffix
        "../scenes/Escape.json\n"  // leaves the assets
        "models/Stegosaurus.json\n"
        "scenesX/Other.json\n"
        "scenes/Last.json");  // no line end
  const rt::AssetReader assets(dir.string());
  std::string error;
  // The result is sorted whatever the manifest's order: Last comes before Level1 because a sorts
  // before e. Both kinds of line end are stripped, or Level2 would carry a carriage return and
  // miss the suffix.
  EXPECT_EQ(assets.List("scenes", ".json", &error),
            (std::vector<std::string>{"scenes/Last.json", "scenes/Level1.json", "scenes/Level2.json"}));
  EXPECT_EQ(error, "");
  EXPECT_EQ(assets.List("models", ".json", &error), (std::vector<std::string>{"models/Stegosaurus.json"}));
  // A folder without matches gives an empty list and no error. A root without a manifest also
  // gives an empty list but sets the error, so callers must look at the error to tell them apart.
  EXPECT_TRUE(assets.List("sounds", ".json", &error).empty());
  EXPECT_EQ(error, "");

  const rt::AssetReader bare((dir / "scenes").string());
  EXPECT_TRUE(bare.List("scenes", ".json", &error).empty());
  EXPECT_NE(error.find("no asset manifest"), std::string::npos) << error;
}

// The manifest the build writes lists exactly the files of the game's assets folder.
TEST(AssetManifest, TheBuiltManifestListsEveryAssetFile) {
  const fs::path root = DINO_SOURCE_DIR "/assets";
  std::vector<std::string> onDisk;
  for (const auto& e : fs::recursive_directory_iterator(root)) {
    const std::string rel = fs::relative(e.path(), root).generic_string();
    // The manifest does not list itself, and names starting with a dot are left out at any depth,
    // whether files or folders.
    if (e.is_regular_file() && rel != "manifest.txt" && rel.find("/.") == std::string::npos && rel[0] != '.')
      onDisk.push_back(rel);
  }
  // Directory iteration has no fixed order, so the names are sorted before the text is compared as
  // a whole.
  std::sort(onDisk.begin(), onDisk.end());
  std::string text, error;
  const rt::AssetReader assets(root.string());
  ASSERT_TRUE(assets.Read("manifest.txt", &text, &error)) << error;
  EXPECT_EQ(text, rt::AssetReader::ManifestText(onDisk));
  EXPECT_FALSE(assets.List("scenes", ".json", &error).empty());
}

}  // namespace
