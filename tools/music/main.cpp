// make_music OUTDIR: writes the game's background music, OUTDIR/snd/mus0.mid .. mus6.mid.
// Other files in that folder are left alone.

#include "Tunes.h"

#include <filesystem>
#include <fstream>
#include <iostream>
#include <stdexcept>

namespace {

// Opens with trunc so a new file fully replaces an older, longer one. Checking the stream after
// close catches a failed open, write or flush, since each sets the stream's fail state.
void WriteFile(const std::filesystem::path& path, const midi::Bytes& bytes) {
    std::ofstream file(path, std::ios::binary | std::ios::trunc);
    file.write(reinterpret_cast<const char*>(bytes.data()),
               static_cast<std::streamsize>(bytes.size()));
    file.close();
    if (!file)
        throw std::runtime_error("cannot write " + path.string());
}

} // namespace

// Exits with 2 on wrong usage, 1 if anything throws (making the folder, building a tune or writing
// a file), and 0 otherwise.
int main(int argc, char** argv) {
    if (argc != 2) {
        std::cerr << "usage: make_music OUTDIR\n";
        return 2;
    }
    try {
        const std::filesystem::path folder = std::filesystem::path(argv[1]) / "snd";
        std::filesystem::create_directories(folder);
        const std::vector<music::Song> tunes = music::AllTunes();
        // Each file's number is its index in AllTunes, so the first tune becomes mus0.mid.
        for (std::size_t i = 0; i < tunes.size(); ++i)
            WriteFile(folder / ("mus" + std::to_string(i) + ".mid"), tunes[i].Write());
    } catch (const std::exception& error) {
        std::cerr << "make_music: " << error.what() << '\n';
        return 1;
    }
    return 0;
}
