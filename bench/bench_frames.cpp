// Frame file reading and folder listing, each beside the plain system work
// it stands on, so the two can be compared in one run:
//   reading a 200 x 80 frame file   vs  open + read of the same bytes
//   listing 10,000 .frm files        vs  readdir + sort of the names
#include "frames/FrameFile.h"
#include "frames/TFileList.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdlib>
#include <dirent.h>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace {

constexpr int kFrameColumns = 200;
constexpr int kFrameRows = 80;
constexpr int kListedFiles = 10000;
constexpr char kShadeRamp[] = "@%#*+=-:. ";

// A folder under the temporary directory, removed at the end of the run.
class BenchFolder {
public:
    BenchFolder()
    {
        std::string pattern = (std::filesystem::temp_directory_path() / "glimbench-XXXXXX").string();
        if (::mkdtemp(pattern.data()) == nullptr)
            throw std::runtime_error("mkdtemp failed");
        path_ = pattern;
    }
    BenchFolder(const BenchFolder&) = delete;
    BenchFolder& operator=(const BenchFolder&) = delete;
    ~BenchFolder()
    {
        std::error_code ignored;
        std::filesystem::current_path("/", ignored);
        std::filesystem::remove_all(path_, ignored);
    }
    const std::string& Path() const { return path_; }
    std::string Write(const std::string& name, const std::string& bytes) const
    {
        const std::string file = path_ + "/" + name;
        std::ofstream(file, std::ios::binary) << bytes;
        return file;
    }

private:
    std::string path_;
};

// A converter-shaped frame: CR LF in front of each row; breakText picks
// LF-only breaks as a hand-made frame on Linux would have.
std::string FrameBytes(const std::string& breakText)
{
    std::string bytes;
    for (int row = 0; row < kFrameRows; ++row) {
        bytes += breakText;
        for (int column = 0; column < kFrameColumns; ++column)
            bytes += kShadeRamp[(row * 7 + column * 3) % (sizeof kShadeRamp - 1)];
    }
    return bytes;
}

std::string PlainRead(const std::string& path)
{
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    struct stat info {};
    ::fstat(fd, &info);
    std::string bytes(static_cast<std::size_t>(info.st_size), '\0');
    const ssize_t got = ::read(fd, bytes.data(), bytes.size());
    ::close(fd);
    bytes.resize(got > 0 ? static_cast<std::size_t>(got) : 0);
    return bytes;
}

// Reads the same frame file over and over with read.
template <typename Reader>
void BM_Read(benchmark::State& state, Reader read, const char* breakText)
{
    BenchFolder folder;
    const std::string path = folder.Write("1.frm", FrameBytes(breakText));
    for (auto _ : state)
        benchmark::DoNotOptimize(read(path));
    state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(std::filesystem::file_size(path)));
}
BENCHMARK_CAPTURE(BM_Read, PlainRead, PlainRead, "\r\n");
BENCHMARK_CAPTURE(BM_Read, ReadFrameFile, glim::ReadFrameFile, "\r\n");
BENCHMARK_CAPTURE(BM_Read, ReadFrameFileLfBreaks, glim::ReadFrameFile, "\n");

const BenchFolder& ListedFolder()
{
    static const BenchFolder folder;
    static const bool filled = [] {
        for (int i = 1; i <= kListedFiles; ++i)
            folder.Write(glim::FrameFileName(i), "");
        return true;
    }();
    benchmark::DoNotOptimize(filled);
    return folder;
}

void BM_PlainReaddirSort(benchmark::State& state)
{
    const std::string& path = ListedFolder().Path();
    for (auto _ : state) {
        std::vector<std::string> names;
        DIR* dir = ::opendir(path.c_str());
        while (const dirent* entry = ::readdir(dir)) {
            if (entry->d_name[0] != '.')
                names.emplace_back(entry->d_name);
        }
        ::closedir(dir);
        std::sort(names.begin(), names.end());
        benchmark::DoNotOptimize(names.data());
    }
}
BENCHMARK(BM_PlainReaddirSort)->Unit(benchmark::kMillisecond);

void BM_ListFolder(benchmark::State& state)
{
    const std::string path = ListedFolder().Path() + "/";
    glim::TFileList list("*.frm");
    for (auto _ : state) {
        list.ListFolder(path);
        benchmark::DoNotOptimize(list.Items().data());
    }
    if (list.Count() != kListedFiles)
        state.SkipWithError("listing lost names");
}
BENCHMARK(BM_ListFolder)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
