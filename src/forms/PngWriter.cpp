/*
 * Builds a PNG in memory and then writes it out in one call. EncodePng lays the pixels out in
 * rows, lets Compressed deflate them and joins the signature and three chunks. PutChunk frames
 * each chunk with PutBigEndian, since PNG stores its numbers high byte first.
 */
#include "forms/PngWriter.h"

#include <zlib.h>

#include <cstdint>
#include <new>

#include "base/Errors.h"
#include "base/FileBytes.h"

namespace scholing {

namespace {

void PutBigEndian(std::string& out, std::uint32_t value)
{
    for (int shift = 24; shift >= 0; shift -= 8) out.push_back(static_cast<char>((value >> shift) & 0xFF));
}

void PutChunk(std::string& out, const char* type, const std::string& data)
{
    // The length counts the data alone, but the checksum also covers the type, so start is taken
    // after the length is written.
    PutBigEndian(out, static_cast<std::uint32_t>(data.size()));
    const std::size_t start = out.size();
    out.append(type, 4);
    out += data;
    // Taken only after both appends, since a growing string may move its bytes.
    const auto* typeAndData = reinterpret_cast<const Bytef*>(out.data() + start);
    PutBigEndian(out, static_cast<std::uint32_t>(crc32(0, typeAndData, static_cast<uInt>(out.size() - start))));
}

std::string Compressed(const std::string& raw)
{
    uLongf length = compressBound(static_cast<uLong>(raw.size()));
    std::string out(length, '\0');
    const int code = compress2(reinterpret_cast<Bytef*>(out.data()), &length, reinterpret_cast<const Bytef*>(raw.data()),
                               static_cast<uLong>(raw.size()), Z_BEST_COMPRESSION);
    // With a buffer of the bound's size only memory can run out.
    if (code != Z_OK) throw std::bad_alloc();
    // compress2 reads length as the room available and sets it to the bytes written, so the unused
    // tail is cut off here.
    out.resize(length);
    return out;
}

}  // namespace

std::string EncodePng(const Image& image)
{
    std::string header;
    PutBigEndian(header, static_cast<std::uint32_t>(image.width));
    PutBigEndian(header, static_cast<std::uint32_t>(image.height));
    // The explicit size keeps the zero bytes; without it the string would end at the first one.
    header += std::string("\x08\x02\x00\x00\x00", 5);  // 8 bits, RGB, deflate, no filter, no interlace

    std::string raw;
    // One filter byte per row plus three per pixel: an image 2 wide and 3 high takes 3 * 7 = 21
    // bytes.
    raw.reserve(static_cast<std::size_t>(image.height) * (1 + 3 * static_cast<std::size_t>(image.width)));
    for (int y = 0; y < image.height; ++y) {
        raw.push_back(0);  // filter: none
        for (int x = 0; x < image.width; ++x) {
            const Color c = Image::ColorOf(image.At(x, y));
            raw.push_back(static_cast<char>(c.red));
            raw.push_back(static_cast<char>(c.green));
            raw.push_back(static_cast<char>(c.blue));
        }
    }

    std::string out = "\x89PNG\r\n\x1A\n";
    PutChunk(out, "IHDR", header);
    PutChunk(out, "IDAT", Compressed(raw));
    PutChunk(out, "IEND", "");
    return out;
}

void WritePngFile(const std::string& path, const Image& image)
{
    if (!WriteFileBytes(path, EncodePng(image))) throw Error("Kan bestand " + path + " niet schrijven");
}

}  // namespace scholing
