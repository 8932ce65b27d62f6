#include <filesystem>
#include <functional>
#include <string>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include "platform/ImageLoaderTest.h"
#include "support/ProcessFigures.h"

namespace {

// More than a picture's bytes, far less than reading a gigabyte would take.
constexpr double kMostGrowthMegabytes = 64;

void makeFifo(const std::string& path)
{
    ::mkfifo(path.c_str(), 0600);
}

void linkToZeros(const std::string& path)
{
    std::filesystem::create_symlink("/dev/zero", path);
}

void makeFolder(const std::string& path)
{
    std::filesystem::create_directories(path + "/inside");
}

// Sparse: a gigabyte long without taking the disk or the memory it names.
void makeGigabyteFile(const std::string& path)
{
    const int descriptor = ::open(path.c_str(), O_WRONLY | O_CREAT | O_CLOEXEC, 0600);
    ASSERT_GE(descriptor, 0);
    EXPECT_EQ(::ftruncate(descriptor, off_t{1} << 30), 0);
    ::close(descriptor);
}

} // namespace

// A cache entry that is no picture file of ours is removed and the picture
// fetched again, without hanging on a FIFO, reading a link to /dev/zero for
// ever or reading a huge file into memory.
TEST_F(ImageLoaderTest, ACacheEntryThatIsNoPictureFileIsRemovedAndThePictureFetchedAgain)
{
    struct Case {
        const char* name;
        std::function<void(const std::string& path)> make;
    };
    const Case cases[] = {
        {"a FIFO", makeFifo},
        {"a link to /dev/zero", linkToZeros},
        {"a folder", makeFolder},
        {"a file of a gigabyte", makeGigabyteFile},
    };
    const std::string url = "http://img.test/a.png";
    const std::string path = net::ImageLoader::cacheFolder() + "/" + net::ImageLoader::cacheFileName(url);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        net::ImageLoader::shared().clearMemory();
        std::filesystem::remove_all(path);
        std::filesystem::create_directories(net::ImageLoader::cacheFolder());
        c.make(path);
        const size_t asked = fetcher->requests().size();
        const processFigures::PeakGrowth memory;

        gfx::ImagePtr image;
        auto request = net::ImageLoader::shared().load(url, [&image](gfx::ImagePtr loaded) { image = loaded; });
        clock->drain();

        EXPECT_EQ(colourOf(image), kRed);
        EXPECT_EQ(fetcher->requests().size(), asked + 1);
        EXPECT_TRUE(std::filesystem::is_regular_file(std::filesystem::symlink_status(path)))
            << "the fetched picture did not take the entry's place";
        EXPECT_LE(memory.megabytes(), kMostGrowthMegabytes);
    }
}
