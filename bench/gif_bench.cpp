// GIF loading beside giflib's DGifSlurp on the same ImageMagick files (photo-
// like and flat, 800 by 600, single and animated), and the cache form's LZSS
// decoder beside LZ4_decompress_safe on the same data; our rows carry our time
// over the baseline's.
#include "bench/ratio_reporter.h"
#include "resources/gif_cache.h"
#include "resources/gif_decoder.h"
#include "resources/lzss.h"

#include <benchmark/benchmark.h>
#include <gif_lib.h>
#include <lz4.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace {

using Bytes = std::vector<uint8_t>;

// The name serves both as the file name and as the end of the benchmark's name, so it must be
// unique and fit for a path. The options are pasted into a shell command, which is why parentheses
// and drawing commands carry quotes.
struct Picture {
    const char* name;
    const char* options; // convert-im6.q16 arguments that make it
};

// Shapes over white, reduced to a few colours without dithering.
#define FLAT_SHAPES                                                                                          \
    "-size 800x600 xc:white -fill red -draw 'rectangle 50,50 400,300' -fill blue -draw 'circle 600,400 "     \
    "700,500' "                                                                                              \
    "-fill green -draw 'polygon 100,500 300,350 450,580' -fill black -draw 'rectangle 500,40 780,120'"

// The position here is the index used throughout: Files::gifs follows the same order. The single
// pictures must stay in the first two places, as main runs the LZSS and LZ4 benches on indexes 0
// and 1.
const Picture pictures[] = {
    {"photo", "-seed 1 -size 800x600 plasma:fractal -colors 256"},
    {"flat", FLAT_SHAPES " +dither -colors 8"},
    {"photoAnimated",
     "-seed 2 -size 800x600 plasma:fractal '(' +clone -roll +40+10 ')' '(' +clone -roll +40+10 ')' "
     "'(' +clone -roll +40+10 ')' '(' +clone -roll +40+10 ')' -colors 256 +map -delay 10 -loop 0"},
    {"flatAnimated", FLAT_SHAPES " '(' +clone -fill orange -draw 'circle 200,200 260,260' ')' "
                                 "'(' +clone -fill purple -draw 'rectangle 420,300 700,380' ')' "
                                 "'(' +clone -fill cyan -draw 'circle 120,120 160,160' ')' "
                                 "+dither -colors 16 +map -layers OptimizeFrame -delay 10 -loop 0"},
};

// A file that cannot be opened gives an empty vector, not an error.
Bytes fileBytes(const std::string& path) {
    std::ifstream file(path, std::ios::binary);
    return Bytes(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
}

// The test pictures, made once in a folder of their own.
struct Files {
    Files() {
        // mkdtemp writes the final name over the X's, so this must be a writable array and not a
        // pointer to a literal.
        char folderName[] = "/tmp/gif_bench.XXXXXX";
        if (!::mkdtemp(folderName)) {
            std::perror("gif_bench");
            std::exit(1);
        }
        folder = folderName;
        for (const Picture& picture : pictures) {
            const std::string path = folder + "/" + picture.name + ".gif";
            const std::string command = std::string("convert-im6.q16 ") + picture.options + " " + path;
            if (std::system(command.c_str()) != 0) {
                std::fprintf(stderr, "gif_bench: convert-im6.q16 could not make %s\n", picture.name);
                std::exit(1);
            }
            // The bytes are kept in memory, so disk reads stay out of the timings.
            gifs.push_back(fileBytes(path));
        }
    }
    ~Files() { std::filesystem::remove_all(folder); }

    std::string folder;
    std::vector<Bytes> gifs;
};

// Made on the first call and removed with its folder at normal process exit. main calls this
// before any bench runs.
Files& files() {
    static Files made;
    return made;
}

// An image to be loaded with the given flags from its own heap copy of the file.
gifImage imageOf(const Bytes& gif, uint8_t flags) {
    // The braces zero every field that is not set below.
    gifImage image{};
    image.flags = flags;
    // The loader gets a copy because the image's input does not stay the plain file: cacheForm
    // finds the cache form there after a load. The caller must pass the image to freeGifImage.
    image.input = static_cast<uint8_t*>(std::malloc(gif.size()));
    std::memcpy(image.input, gif.data(), gif.size());
    image.inputSize = static_cast<int32_t>(gif.size());
    return image;
}

// Loads a GIF as the advertisement view does: 24-bit, blue-green-red.
bool loadOurs(const Bytes& gif) {
    // The copy made here is part of the timed work, as are the copies in readMemory on giflib's
    // side.
    gifImage image = imageOf(gif, gifTrueColour | gifBlueGreenRed);
    const bool loaded = readGifImage(&image);
    benchmark::DoNotOptimize(image.head);
    freeGifImage(&image);
    return loaded;
}

// A read cursor over borrowed bytes; position never passes their size.
struct MemoryInput {
    const Bytes* bytes;
    size_t position;
};

// giflib's read callback. It hands over what is left when less remains than was asked: with 10
// bytes left and a count of 255 it copies 10 and returns 10, and the next call returns 0.
int readMemory(GifFileType* file, GifByteType* target, int count) {
    auto* input = static_cast<MemoryInput*>(file->UserData);
    const size_t available = input->bytes->size() - input->position;
    const size_t taken = static_cast<size_t>(count) < available ? static_cast<size_t>(count) : available;
    std::memcpy(target, input->bytes->data() + input->position, taken);
    input->position += taken;
    return static_cast<int>(taken);
}

bool loadGiflib(const Bytes& gif) {
    // giflib keeps a pointer to this local through UserData, so it must outlive the file handle.
    MemoryInput input{&gif, 0};
    int error = 0;
    GifFileType* file = DGifOpen(&input, readMemory, &error);
    if (!file)
        return false;
    // The result is taken before the close, which frees the handle and the saved images.
    const bool loaded = DGifSlurp(file) == GIF_OK;
    benchmark::DoNotOptimize(file->SavedImages);
    DGifCloseFile(file, &error);
    return loaded;
}

void oursGif(benchmark::State& state, size_t index) {
    // Looked up outside the loop, so only loading is timed.
    const Bytes& gif = files().gifs[index];
    for (auto _ : state)
        if (!loadOurs(gif))
            state.SkipWithError("readGifImage failed");
}

void giflibGif(benchmark::State& state, size_t index) {
    const Bytes& gif = files().gifs[index];
    for (auto _ : state)
        if (!loadGiflib(gif))
            state.SkipWithError("DGifSlurp failed");
}

// The uncompressed cache form of a picture, as the LZSS coder meets it.
Bytes cacheForm(const Bytes& gif) {
    // Without flags the load asks for no true-colour conversion. The form is then copied out of
    // the image's input, past the leading tag, before the image is freed. A failed load gives an
    // empty form.
    gifImage image = imageOf(gif, 0);
    Bytes form;
    if (readGifImage(&image))
        form.assign(image.input + gifCacheTagSize, image.input + image.inputSize);
    freeGifImage(&image);
    return form;
}

// One form with both of its encodings; an empty lzss means that there is no usable one.
struct Coded {
    Bytes plain;
    Bytes lzss;
    Bytes lz4;
};

Coded coded(size_t index) {
    Coded data;
    data.plain = cacheForm(files().gifs[index]);
    const auto length = static_cast<int32_t>(data.plain.size());
    // The room is twice the plain size, but a result longer than the plain data is thrown away
    // below. For a form of 1000 bytes, a result of 600 is trimmed to 600, while 1200, 0 or a
    // negative value leaves lzss empty.
    data.lzss.resize(2 * data.plain.size());
    const int32_t lzssLength =
        lzssEncode(data.plain.data(), data.lzss.data(), length, static_cast<int32_t>(data.lzss.size()));
    data.lzss.resize(lzssLength > 0 && lzssLength <= length ? static_cast<size_t>(lzssLength) : 0);
    // LZ4_compressBound gives the worst-case size, so the encoder cannot run out of room.
    data.lz4.resize(static_cast<size_t>(LZ4_compressBound(length)));
    const int lz4Length = LZ4_compress_default(reinterpret_cast<const char*>(data.plain.data()),
                                               reinterpret_cast<char*>(data.lz4.data()), length,
                                               static_cast<int>(data.lz4.size()));
    data.lz4.resize(static_cast<size_t>(lz4Length > 0 ? lz4Length : 0));
    return data;
}

void lzssDecoding(benchmark::State& state, size_t index) {
    // Encoding happens before the loop and is not timed.
    const Coded data = coded(index);
    if (data.lzss.empty()) {
        state.SkipWithError("the form does not compress");
        return;
    }
    // Exactly the plain size, which is also the capacity passed to the decoder.
    Bytes output(data.plain.size());
    for (auto _ : state) {
        benchmark::DoNotOptimize(lzssDecode(data.lzss.data(), output.data(),
                                            static_cast<int32_t>(data.lzss.size()),
                                            static_cast<int32_t>(output.size())));
        benchmark::ClobberMemory();
    }
    // Compared after the loop to keep the check out of the timing; it sees the last iteration's
    // output.
    if (output != data.plain)
        state.SkipWithError("LZSS did not give the form back");
    // Counts decoded bytes, not compressed ones, so both decoders are rated on the same amount
    // even though their inputs differ in size.
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * output.size()));
}

void lz4Decoding(benchmark::State& state, size_t index) {
    const Coded data = coded(index);
    Bytes output(data.plain.size());
    for (auto _ : state) {
        benchmark::DoNotOptimize(LZ4_decompress_safe(
            reinterpret_cast<const char*>(data.lz4.data()), reinterpret_cast<char*>(output.data()),
            static_cast<int>(data.lz4.size()), static_cast<int>(output.size())));
        benchmark::ClobberMemory();
    }
    // The decoder's return value is not examined; a failed decode shows up as a difference here.
    if (output != data.plain)
        state.SkipWithError("LZ4 did not give the form back");
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * output.size()));
}

// Registration and comparison both build names here, so that they agree: "DGifSlurp" with index 0
// gives "DGifSlurp/photo".
std::string nameOf(const char* kind, size_t index) {
    return std::string(kind) + "/" + pictures[index].name;
}

} // namespace

int main(int argc, char** argv) {
    initializeInterleaved(&argc, argv);
    // Makes the pictures now, so that a failing converter ends the run before anything is
    // measured.
    files();
    const size_t count = std::size(pictures);
    for (size_t index = 0; index < count; ++index) {
        // Registered at run time because the names come from the table; the index is passed on to
        // the bench function.
        benchmark::RegisterBenchmark(nameOf("readGifImage", index).c_str(), oursGif, index)
            ->Unit(benchmark::kMillisecond);
        benchmark::RegisterBenchmark(nameOf("DGifSlurp", index).c_str(), giflibGif, index)
            ->Unit(benchmark::kMillisecond);
    }
    // The single pictures' forms; the animated ones repeat the same kind of data.
    for (size_t index = 0; index < 2; ++index) {
        benchmark::RegisterBenchmark(nameOf("lzssDecode", index).c_str(), lzssDecoding, index)
            ->Unit(benchmark::kMicrosecond);
        benchmark::RegisterBenchmark(nameOf("LZ4_decompress_safe", index).c_str(), lz4Decoding, index)
            ->Unit(benchmark::kMicrosecond);
    }
    // Goal for GIF decoding: at most 2/3 of giflib's time (1.5 times as fast).
    RatioReporter reporter;
    // Each pair shares an index, so both sides load the same file.
    for (size_t index = 0; index < count; ++index)
        reporter.compare(nameOf("readGifImage", index), nameOf("DGifSlurp", index));
    for (size_t index = 0; index < 2; ++index)
        reporter.compare(nameOf("lzssDecode", index), nameOf("LZ4_decompress_safe", index));
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    return 0;
}
