#include "forms/PngWriter.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <fstream>
#include <vector>

#include "base/Errors.h"

namespace scholing {

namespace {

std::uint32_t Crc32(const std::string& data, std::size_t from)
{
    static const std::array<std::uint32_t, 256> table = [] {
        std::array<std::uint32_t, 256> t{};
        for (std::uint32_t n = 0; n < 256; ++n) {
            std::uint32_t c = n;
            for (int k = 0; k < 8; ++k) c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
            t[n] = c;
        }
        return t;
    }();
    std::uint32_t crc = 0xFFFFFFFFu;
    for (std::size_t i = from; i < data.size(); ++i)
        crc = table[(crc ^ static_cast<unsigned char>(data[i])) & 0xFF] ^ (crc >> 8);
    return crc ^ 0xFFFFFFFFu;
}

void PutBigEndian(std::string& out, std::uint32_t value)
{
    for (int shift = 24; shift >= 0; shift -= 8) out.push_back(static_cast<char>((value >> shift) & 0xFF));
}

void PutChunk(std::string& out, const char* type, const std::string& data)
{
    PutBigEndian(out, static_cast<std::uint32_t>(data.size()));
    const std::size_t start = out.size();
    out.append(type, 4);
    out += data;
    PutBigEndian(out, Crc32(out, start));
}

// Bits into bytes, least significant first, as deflate packs them.
class BitWriter {
public:
    explicit BitWriter(std::string& out) : out_(out) {}
    void Put(std::uint32_t bits, int count)
    {
        buffer_ |= bits << used_;
        used_ += count;
        while (used_ >= 8) {
            out_.push_back(static_cast<char>(buffer_ & 0xFF));
            buffer_ >>= 8;
            used_ -= 8;
        }
    }
    // Huffman codes go most significant bit first.
    void PutCode(std::uint32_t code, int length)
    {
        std::uint32_t reversed = 0;
        for (int i = 0; i < length; ++i) reversed |= ((code >> i) & 1u) << (length - 1 - i);
        Put(reversed, length);
    }
    void Flush()
    {
        if (used_ > 0) out_.push_back(static_cast<char>(buffer_ & 0xFF));
        buffer_ = 0;
        used_ = 0;
    }

private:
    std::string& out_;
    std::uint32_t buffer_ = 0;
    int used_ = 0;
};

// The fixed Huffman code of a literal or length symbol.
void PutSymbol(BitWriter& bits, int symbol)
{
    if (symbol < 144) bits.PutCode(0x30 + symbol, 8);
    else if (symbol < 256) bits.PutCode(0x190 + symbol - 144, 9);
    else if (symbol < 280) bits.PutCode(symbol - 256, 7);
    else bits.PutCode(0xC0 + symbol - 280, 8);
}

// Base values of the length symbols 257..285 and the distance codes 0..29, with their extra bits.
constexpr std::array<int, 29> LengthBase{3, 4, 5, 6, 7, 8, 9, 10, 11, 13, 15, 17, 19, 23, 27,
                                         31, 35, 43, 51, 59, 67, 83, 99, 115, 131, 163, 195, 227, 258};
constexpr std::array<int, 29> LengthExtra{0, 0, 0, 0, 0, 0, 0, 0, 1, 1, 1, 1, 2, 2, 2,
                                          2, 3, 3, 3, 3, 4, 4, 4, 4, 5, 5, 5, 5, 0};
constexpr std::array<int, 30> DistanceBase{1, 2, 3, 4, 5, 7, 9, 13, 17, 25, 33, 49, 65, 97, 129,
                                           193, 257, 385, 513, 769, 1025, 1537, 2049, 3073, 4097, 6145, 8193, 12289, 16385, 24577};
constexpr std::array<int, 30> DistanceExtra{0, 0, 0, 0, 1, 1, 2, 2, 3, 3, 4, 4, 5, 5, 6,
                                            6, 7, 7, 8, 8, 9, 9, 10, 10, 11, 11, 12, 12, 13, 13};

void PutMatch(BitWriter& bits, int length, int distance)
{
    int l = 0;
    while (l + 1 < static_cast<int>(LengthBase.size()) && LengthBase[l + 1] <= length) ++l;
    PutSymbol(bits, 257 + l);
    bits.Put(static_cast<std::uint32_t>(length - LengthBase[l]), LengthExtra[l]);
    int d = 0;
    while (d + 1 < static_cast<int>(DistanceBase.size()) && DistanceBase[d + 1] <= distance) ++d;
    bits.PutCode(static_cast<std::uint32_t>(d), 5);
    bits.Put(static_cast<std::uint32_t>(distance - DistanceBase[d]), DistanceExtra[d]);
}

// A zlib stream of one deflate block with the fixed codes. Window pictures repeat pixels along
// a row and rows down the picture, so matches found through a short hash chain do nearly all.
std::string Zlib(const std::string& raw)
{
    constexpr int Window = 32768, MaxMatch = 258, MinMatch = 3, ChainDepth = 16, HashBits = 15;
    std::string out = "\x78\x01";
    BitWriter bits(out);
    bits.Put(1, 1);  // the last block
    bits.Put(1, 2);  // fixed codes

    const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(raw[i]); };
    const auto hash = [&](std::size_t i) {
        return ((byte(i) << 10) ^ (byte(i + 1) << 5) ^ byte(i + 2)) & ((1u << HashBits) - 1);
    };
    std::vector<std::int32_t> head(std::size_t{1} << HashBits, -1);
    std::vector<std::int32_t> previous(raw.size(), -1);
    const auto insert = [&](std::size_t i) {
        if (i + MinMatch > raw.size()) return;
        const std::uint32_t h = hash(i);
        previous[i] = head[h];
        head[h] = static_cast<std::int32_t>(i);
    };

    std::size_t pos = 0;
    while (pos < raw.size()) {
        int bestLength = 0, bestDistance = 0;
        if (pos + MinMatch <= raw.size()) {
            const std::size_t limit = std::min<std::size_t>(MaxMatch, raw.size() - pos);
            std::int32_t candidate = head[hash(pos)];
            for (int depth = 0; candidate >= 0 && depth < ChainDepth; ++depth) {
                const std::size_t from = static_cast<std::size_t>(candidate);
                if (pos - from > Window) break;
                std::size_t length = 0;
                while (length < limit && raw[from + length] == raw[pos + length]) ++length;
                if (static_cast<int>(length) > bestLength) {
                    bestLength = static_cast<int>(length);
                    bestDistance = static_cast<int>(pos - from);
                    if (length == limit) break;
                }
                candidate = previous[from];
            }
        }
        if (bestLength >= MinMatch) {
            PutMatch(bits, bestLength, bestDistance);
            for (int i = 0; i < bestLength; ++i) insert(pos + static_cast<std::size_t>(i));
            pos += static_cast<std::size_t>(bestLength);
        } else {
            PutSymbol(bits, byte(pos));
            insert(pos);
            ++pos;
        }
    }
    PutSymbol(bits, 256);  // end of block
    bits.Flush();

    std::uint32_t a = 1, b = 0;
    for (unsigned char c : raw) {
        a = (a + c) % 65521;
        b = (b + a) % 65521;
    }
    PutBigEndian(out, (b << 16) | a);
    return out;
}

}  // namespace

std::string EncodePng(const Image& image)
{
    std::string header;
    PutBigEndian(header, static_cast<std::uint32_t>(image.width));
    PutBigEndian(header, static_cast<std::uint32_t>(image.height));
    header += std::string("\x08\x02\x00\x00\x00", 5);  // 8 bits, RGB, deflate, no filter, no interlace

    std::string raw;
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
    PutChunk(out, "IDAT", Zlib(raw));
    PutChunk(out, "IEND", "");
    return out;
}

void WritePngFile(const std::string& path, const Image& image)
{
    std::ofstream file(path, std::ios::binary | std::ios::trunc);
    const std::string bytes = EncodePng(image);
    file.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    if (!file) throw Error("Kan bestand " + path + " niet schrijven");
}

}  // namespace scholing
