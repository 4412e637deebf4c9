// Replays inputs through a fuzz target's LLVMFuzzerTestOneInput, so the seed
// corpus and the kept crash inputs run as ordinary tests without libFuzzer.
// Arguments are files or directories (every regular file in them, in name
// order); a directory that does not exist is skipped. Each input is copied
// into a heap buffer of exactly its size, so a read past its end shows up in
// the sanitizer build.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size);

namespace fs = std::filesystem;

static bool Replay(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        std::fprintf(stderr, "cannot read %s\n", path.c_str());
        return false;
    }
    std::vector<char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::unique_ptr<std::uint8_t[]> buffer(new std::uint8_t[bytes.size()]);
    std::copy(bytes.begin(), bytes.end(), buffer.get());
    LLVMFuzzerTestOneInput(buffer.get(), bytes.size());
    return true;
}

int main(int argc, char** argv) {
    int replayed = 0, failed = 0;
    for (int i = 1; i < argc; ++i) {
        fs::path arg(argv[i]);
        std::vector<fs::path> inputs;
        std::error_code ec;
        if (fs::is_directory(arg, ec)) {
            for (const auto& entry : fs::directory_iterator(arg, ec))
                if (entry.is_regular_file()) inputs.push_back(entry.path());
            std::sort(inputs.begin(), inputs.end());
        } else if (fs::exists(arg, ec)) {
            inputs.push_back(arg);
        }
        for (const fs::path& input : inputs) {
            if (Replay(input))
                ++replayed;
            else
                ++failed;
        }
    }
    std::printf("replayed %d inputs, %d unreadable\n", replayed, failed);
    return failed ? 1 : 0;
}
