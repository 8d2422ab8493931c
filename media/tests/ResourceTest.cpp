// TRENZEL_TEST_DISPLAY
// The resource manager with a GL context and an audio device (SDL's disk driver), on copies of
// what the build puts in bin/resource: the archive alone, loose files beside it, members missing
// from both places, and the music.

#include "vesk/tests/GLTestWindow.h"

#include "media/Audio.h"
#include "media/IMusic.h"
#include "media/Resource.h"
#include "media/ResourceTable.h"
#include "media/Sound.h"
#include "media/tests/AudioCapture.h"
#include "media/VertexBufferObject.h"
#include "vesk/Bitmap.h"
#include "vesk/RPKExtracter.h"
#include "vesk/RPKWriter.h"
#include "vesk/ShaderObject.h"
#include "vesk/Texture.h"
#include "vesk/bstream.h"
#include "vesk/tests/TempDir.h"
#include "world/Services.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <set>
#include <stdexcept>
#include <string>
#include <vector>

namespace fs = std::filesystem;
using namespace trenzel;

namespace {

// Runs Resource on a scratch directory and checks where each medium is taken from. The
// ResourceFiles fixture sets up GL and the audio device, then a test fills dir_ through copyBuilt
// or writeArchive and constructs a Resource on it. The constructor already demands the textures
// and sounds, so a missing one shows up as an exception there, while shaders and music are looked
// up on request. Several tests compare listing() before and after to show that the manager leaves
// the directory's entries as they were.
const std::string built = std::string(TRENZEL_BINARY_DIR) + "/bin/resource/";
const std::string packed = std::string(TRENZEL_BINARY_DIR) + "/mediagen/pack/";
// The slash at the end is needed, since file names are appended by plain concatenation.
const std::string shaderSources = std::string(TRENZEL_SOURCE_DIR) + "/media/shaders/";

// When the constructor is what should throw, f has to build the Resource itself, as the tests for
// missing media do.
std::string errorOf(const std::function<void()>& f)
{
    try {
        f();
    } catch (const std::runtime_error& e) {
        return e.what();
    }
    return "(nothing thrown)";
}

// Asks GL for the size of level 0, so it measures what was really uploaded. Needs a current
// context and leaves no 2D texture bound.
int widthOf(vesk::Texture& texture)
{
    GLint width = 0;
    glBindTexture(GL_TEXTURE_2D, texture.getName());
    glGetTexLevelParameteriv(GL_TEXTURE_2D, 0, GL_TEXTURE_WIDTH, &width);
    glBindTexture(GL_TEXTURE_2D, 0);
    return width;
}

class ResourceFiles : public vesk::test::GLTest {
protected:
    void SetUp() override
    {
        // The base goes first, so that GL is ready before anything a test builds on it.
        GLTest::SetUp();
        Services::setGraphics(true);
        // A static setting, so it is set again for each test; TheModelsLiveInGLBuffers depends on
        // it.
        VertexBufferObject::setBufferObjectsAllowed(true);
        // The capture goes into root_, not dir_, so it never shows up in listing().
        audio_.reset(new test::DiskAudio(config_, root_ / "out.raw"));
        ASSERT_TRUE(audio_->opened());
        fs::create_directory(dir_);
    }
    void TearDown() override
    {
        // The device goes while config_ and root_, which it was made from, still exist; GL goes
        // last.
        audio_.reset();
        Services::clear();
        GLTest::TearDown();
    }

    // The resource directory as a fresh build leaves it: the archive and the music.
    void copyBuilt()
    {
        // copy_file throws if the target exists, so this must run before a test puts its own loose
        // files of the same names in place.
        for (const auto& entry : fs::directory_iterator(built))
            fs::copy_file(entry.path(), dir_ + entry.path().filename().string());
    }

    // An archive of the build's textures and sounds and the shader sources, without `missing`,
    // with `extra` files added.
    void writeArchive(const std::set<std::string>& missing, const std::vector<std::string>& extra = {})
    {
        // The extra files go in unfiltered; `missing` is compared only with the names found in the
        // two directories.
        std::vector<std::string> paths = extra;
        for (const std::string& dir : {packed, shaderSources})
            for (const auto& entry : fs::directory_iterator(dir))
                if (!missing.count(entry.path().filename().string()))
                    paths.push_back(entry.path().string());
        std::string error;
        // A failed ASSERT leaves only this helper; the calling test goes on.
        ASSERT_TRUE(vesk::packRPK(dir_ + resourceArchive, paths, error)) << error;
    }

    // Sorted, because directory iteration has no fixed order. The slash tells a directory from a
    // file of the same name. Only names at the top level are compared, not contents.
    std::vector<std::string> listing() const
    {
        std::vector<std::string> names;
        for (const auto& entry : fs::directory_iterator(dir_))
            names.push_back(entry.path().filename().string() + (entry.is_directory() ? "/" : ""));
        std::sort(names.begin(), names.end());
        return names;
    }

    // Declared first because dir_ and config_ are initialised from it, and members are initialised
    // in declaration order.
    vesk::test::TempDir root_;
    const std::string dir_ = root_ / "resource/";
    Config config_{root_ / "config"};
    std::unique_ptr<test::DiskAudio> audio_;
};

TEST_F(ResourceFiles, StartsFromTheArchiveAloneAndLeavesNothingBehind)
{
    copyBuilt();
    const std::vector<std::string> before = listing();
    Resource resource(dir_);
    for (const char* name : textureNames) {
        vesk::Ref<vesk::Texture> texture = resource.getTexture(name);
        ASSERT_TRUE(texture) << name;
        EXPECT_FALSE(texture->isEmpty()) << name;
    }
    // The static_cast is not checked at run time; it relies on Resource handing out Sound objects.
    for (const char* name : soundNames)
        EXPECT_TRUE(static_cast<Sound&>(*resource.getSound(name)).isLoaded()) << name;
    for (const char* name : vertexShaderNames) {
        vesk::Ref<vesk::VertexShader> shader;
        ASSERT_NO_THROW(shader = resource.createVertexShader(name)) << name;
        EXPECT_TRUE(shader->isCompiled()) << name;
        // The text must survive packing and extraction unchanged.
        EXPECT_EQ(shader->getSource(), vesk::test::readFile(shaderSources + name));
    }
    for (const char* name : fragmentShaderNames) {
        vesk::Ref<vesk::FragmentShader> shader;
        ASSERT_NO_THROW(shader = resource.createFragmentShader(name)) << name;
        EXPECT_TRUE(shader->isCompiled()) << name;
    }
    // The manager is still alive here, so temporary files must be gone before its destructor runs.
    EXPECT_EQ(listing(), before);
}

TEST_F(ResourceFiles, IsWhatTheProcessGetsWithGraphics)
{
    copyBuilt();
    // createResource takes no path, so the working directory is what leads it to the copy in
    // root_. Declared before the resource, it is also destroyed after it.
    vesk::test::ScopedCwd cwd(root_.path());
    vesk::Ref<IResource> resource = createResource();
    EXPECT_NE(dynamic_cast<Resource*>(resource.get()), nullptr);
}

TEST_F(ResourceFiles, LooseFilesWinOverTheArchiveAndStay)
{
    copyBuilt();
    vesk::Bitmap flare(32, 16);
    for (unsigned y = 0; y < 16; ++y)
        for (unsigned x = 0; x < 32; ++x)
            flare(x, y) = vesk::Bitmap::Pixel(255, 128, 0, 255);
    ASSERT_TRUE(flare.save(dir_ + "flare.png"));
    const std::string glow = "#version 110\n// the loose copy\nvoid main() { gl_FragColor = vec4(1.0); }\n";
    vesk::test::writeFile(dir_ + "glow.fsh", glow);
    // A loose file that exists but does not decode gives an empty texture; it neither throws nor
    // falls back to the archive's damage.png.
    vesk::test::writeFile(dir_ + "damage.png", "not a picture");
    const std::vector<std::string> before = listing();

    Resource resource(dir_);
    // The width is the mark of the loose copy, so it must differ from that of the packed
    // flare.png.
    EXPECT_EQ(widthOf(*resource.getTexture("flare.png")), 32);
    EXPECT_EQ(widthOf(*resource.getTexture("laser.png")), widthOf(*Resource(dir_).getTexture("laser.png")));
    EXPECT_TRUE(resource.getTexture("damage.png")->isEmpty()) << "a loose file that does not decode";
    EXPECT_EQ(resource.createFragmentShader("glow.fsh")->getSource(), glow);
    EXPECT_EQ(listing(), before);
}

TEST_F(ResourceFiles, AllLooseFilesAndNoArchiveWork)
{
    writeArchive({});
    {
        // The inner scope closes the archive before it is removed below. The extracter reads
        // through the stream, so both must live until the loop ends.
        std::fstream file(dir_ + resourceArchive, std::ios::in | std::ios::binary);
        vesk::biostream stream(file);
        vesk::RPKExtracter archive(stream);
        for (int i = 0; i < archive.getFileCount(); ++i)
            ASSERT_TRUE(archive.extractToFile(archive.getFileName(i), dir_));
    }
    // Otherwise the archive could supply a medium whose loose file was not found.
    fs::remove(dir_ + resourceArchive);
    const std::vector<std::string> before = listing();
    Resource resource(dir_);
    EXPECT_FALSE(resource.getTexture("title.png")->isEmpty());
    EXPECT_TRUE(static_cast<Sound&>(*resource.getSound("warning.wav")).isLoaded());
    EXPECT_TRUE(resource.createVertexShader("stage4.vsh")->isCompiled());
    EXPECT_EQ(listing(), before);
}

struct MissingCase {
    const char* name;
    const char* message;
};

// WithParamInterface adds only the parameter; TestWithParam would bring in a second testing::Test
// base beside the one from ResourceFiles.
class MissingMedium : public ResourceFiles, public testing::WithParamInterface<MissingCase> {};

TEST_P(MissingMedium, StopsTheStartWithTheNotFoundError)
{
    writeArchive({GetParam().name});
    EXPECT_EQ(errorOf([&] { Resource resource(dir_); }), GetParam().message);
    // An object whose constructor throws gets no destructor call, so this cleanup cannot rely on
    // Resource's destructor.
    EXPECT_EQ(listing(), std::vector<std::string>{resourceArchive}) << "nothing extracted is left";
}

INSTANTIATE_TEST_SUITE_P(Table, MissingMedium,
                         testing::Values(MissingCase{"laser.png", "laser.png: texture not found"},
                                         MissingCase{"title.png", "title.png: texture not found"},
                                         MissingCase{"lock.wav", "lock.wav: sound not found"}),
                         [](const testing::TestParamInfo<MissingCase>& info) {
                             // Test names may not contain a dot, so laser.png becomes laser_png. A
                             // name without a dot would make replace throw.
                             std::string name = info.param.name;
                             return name.replace(name.find('.'), 1, "_");
                         });

TEST_F(ResourceFiles, AShaderMissingFromBothPlacesIsNotFound)
{
    writeArchive({"glow.fsh", "stage2.vsh"});
    // Construction succeeds although two shaders are missing; the error comes only when one is
    // requested.
    Resource resource(dir_);
    EXPECT_EQ(errorOf([&] { resource.createFragmentShader("glow.fsh"); }), "glow.fsh: shader not found");
    EXPECT_EQ(errorOf([&] { resource.createVertexShader("stage2.vsh"); }), "stage2.vsh: shader not found");
    EXPECT_TRUE(resource.createFragmentShader("stage2.fsh")->isCompiled());
}

TEST_F(ResourceFiles, NoArchiveAndNoFilesStopsAtTheFirstTexture)
{
    // The constructor reaches title.png before any other medium, so a change in that order changes
    // this message.
    EXPECT_EQ(errorOf([&] { Resource resource(dir_); }), "title.png: texture not found");
    // A directory that does not exist gives the same error as an empty one.
    EXPECT_EQ(errorOf([&] { Resource resource(root_ / "nowhere/"); }), "title.png: texture not found");
}

TEST_F(ResourceFiles, ADirectoryOfAMediumsNameHidesTheMember)
{
    copyBuilt();
    fs::create_directory(dir_ + "flare.png");
    // The archive does hold flare.png, but an entry of that name in the directory is taken as the
    // loose copy even when it cannot be read as a file.
    EXPECT_EQ(errorOf([&] { Resource resource(dir_); }), "flare.png: texture not found");
    // Nor may the manager remove it as if it were something it had extracted.
    EXPECT_TRUE(fs::is_directory(dir_ + "flare.png"));
}

TEST_F(ResourceFiles, EveryShaderRequestMakesANewShader)
{
    copyBuilt();
    Resource resource(dir_);
    vesk::Ref<vesk::FragmentShader> a = resource.createFragmentShader("glow.fsh");
    vesk::Ref<vesk::FragmentShader> b = resource.createFragmentShader("glow.fsh");
    ASSERT_TRUE(a && b);
    EXPECT_NE(a.get(), b.get());
    // Two wrappers could still share one GL shader; distinct handles rule that out. Both
    // references are held, so a handle cannot have been freed and reused.
    EXPECT_NE(a->getHandle(), b->getHandle());
    EXPECT_TRUE(a->isCompiled() && b->isCompiled());
}

TEST_F(ResourceFiles, NamesOutsideTheTable)
{
    copyBuilt();
    Resource resource(dir_);
    EXPECT_FALSE(resource.getModel("sphere"));
    EXPECT_EQ(errorOf([&] { resource.getTexture("Flare.png"); }), "Flare.png: texture not found");
    // title.ogg does lie in the directory, so the kind of medium decides, not the presence of a
    // file.
    EXPECT_EQ(errorOf([&] { resource.getTexture("title.ogg"); }), "title.ogg: texture not found");
    EXPECT_EQ(errorOf([&] { resource.getSound("lock.WAV"); }), "lock.WAV: sound not found");
    // Textures are shared between requests, unlike shaders.
    EXPECT_EQ(resource.getTexture("flare.png"), resource.getTexture("flare.png"));
}

TEST_F(ResourceFiles, TheModelsLiveInGLBuffers)
{
    copyBuilt();
    Resource resource(dir_);
    struct Expect {
        const char* name;
        int bytes;
        bool buffer;
    };
    // The sizes are count × stride: 4 × 20 = 80, 24 × 24 = 576 and 24 × 32 = 768. The generic
    // model has no GL buffer, so its buffer name and usage are both 0.
    for (const Expect& e : {Expect{"plane", 80, true}, Expect{"cube", 576, true}, Expect{"generic", 768, false}}) {
        vesk::Ref<VertexBufferObject> model = resource.getModel(e.name);
        ASSERT_TRUE(model) << e.name;
        EXPECT_EQ(model->getByteSize(), std::size_t(e.bytes)) << e.name;
        EXPECT_EQ(model->getBufferName() != 0, e.buffer) << e.name;
        EXPECT_EQ(model->getUsage(), e.buffer ? unsigned(GL_STATIC_DRAW) : 0u) << e.name;
    }
    // The vertices reached the GL buffer.
    std::vector<float> plane(20);
    glBindBuffer(GL_ARRAY_BUFFER, resource.getModel("plane")->getBufferName());
    // 80 bytes fill the 20 floats exactly.
    glGetBufferSubData(GL_ARRAY_BUFFER, 0, 80, plane.data());
    // While a buffer stays bound, GL reads vertex pointers as offsets into it, which would break
    // later drawing from client memory.
    glBindBuffer(GL_ARRAY_BUFFER, 0);
    EXPECT_EQ(plane, (std::vector<float>{0, 0, 0, 1, 1, 0, 1, 0, -1, 1, 1, 1, 0, -1, -1, 1, 0, 0, 1, -1}));
}

TEST_F(ResourceFiles, MusicComesFromLooseFilesOnlyAndTheNewPieceStopsTheOld)
{
    copyBuilt();
    fs::remove(dir_ + "boss.ogg");
    // Written after the loose boss.ogg is gone, so the archive holds the only copy in dir_.
    writeArchive({}, {built + "boss.ogg"});
    Resource resource(dir_);

    vesk::Ref<IMusic> title = resource.loadMusic("title.ogg");
    EXPECT_TRUE(title->play(musicLoops));
    EXPECT_TRUE(isMusicPlaying());
    vesk::Ref<IMusic> stage = resource.loadMusic("stage1.ogg");
    EXPECT_TRUE(isMusicPlaying()) << "the caller still holds the title piece";
    // This must drop the last reference: if the manager still held the title piece after loading
    // stage1.ogg, the music would play on.
    title.reset();
    EXPECT_FALSE(isMusicPlaying()) << "dropping the previous piece stops the stream";
    // Started only after the title is dropped, because destroying a loaded piece stops the one
    // music stream, whichever piece is playing.
    EXPECT_TRUE(stage->play(musicLoops));
    EXPECT_TRUE(isMusicPlaying());

    vesk::Ref<IMusic> boss = resource.loadMusic("boss.ogg");
    // Callers can therefore call play without a null check; it just answers false.
    ASSERT_TRUE(boss) << "a piece that does not load is still a piece";
    stage.reset();
    EXPECT_FALSE(isMusicPlaying());
    EXPECT_FALSE(boss->play(musicLoops)) << "only in the archive: silent";
    EXPECT_FALSE(resource.loadMusic("nothing.ogg")->play(musicLoops));
    // The archived piece must not have been unpacked into the directory either.
    EXPECT_FALSE(fs::exists(dir_ + "boss.ogg"));
}

} // namespace
