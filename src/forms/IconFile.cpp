/*
 * Turns the bytes of an icon file into an Image. DecodeIconFile checks the header, follows the
 * first directory entry to its bitmap, works out where the palette, colour rows and mask rows
 * start, then copies the visible pixels. Its reads go through Reader, so a truncated file ends in
 * an Error instead of a read past the data.
 */
#include "forms/IconFile.h"

#include <cstddef>

#include "base/Errors.h"

namespace scholing {

namespace {

class Reader {
public:
    explicit Reader(const std::vector<std::uint8_t>& data) : data_(data) {}

    std::uint32_t U8(std::size_t at) const { return Byte(at); }
    // Low byte first: the bytes 01 02 give 0x0201.
    std::uint32_t U16(std::size_t at) const { return Byte(at) | Byte(at + 1) << 8; }
    std::uint32_t U32(std::size_t at) const { return U16(at) | U16(at + 2) << 16; }
    std::int32_t S32(std::size_t at) const { return static_cast<std::int32_t>(U32(at)); }

private:
    std::uint32_t Byte(std::size_t at) const
    {
        if (at >= data_.size()) throw Error("Ongeldig pictogram");
        return data_[at];
    }

    const std::vector<std::uint8_t>& data_;
};

}  // namespace

Image DecodeIconFile(const std::vector<std::uint8_t>& data)
{
    const Reader in(data);
    if (in.U16(0) != 0 || in.U16(2) != 1 || in.U16(4) < 1) throw Error("Ongeldig pictogram");
    // The first directory entry starts at byte 6 and holds the bitmap's offset 12 bytes further
    // on.
    const std::size_t bitmap = in.U32(18);

    const std::int32_t width = in.S32(bitmap + 4);
    const std::int32_t height = in.S32(bitmap + 8) / 2;  // the colour rows, then the mask rows
    const std::uint32_t bitCount = in.U16(bitmap + 14);
    // A negative height, which marks a top-down bitmap, is refused here too.
    if (in.U32(bitmap + 16) != 0 || width <= 0 || height <= 0 || width > 256 || height > 256 ||
        (bitCount != 1 && bitCount != 4 && bitCount != 8)) {
        throw Error("Ongeldig pictogram");
    }
    std::uint32_t colours = in.U32(bitmap + 32);
    // Zero stands for a full palette, so 16 colours at 4 bits.
    if (colours == 0) colours = 1u << bitCount;

    const std::size_t palette = bitmap + in.U32(bitmap);
    const std::size_t colourRows = palette + 4 * std::size_t{colours};
    // Rows are padded to 4 bytes: 20 pixels of 4 bits are 80 bits and take 12 bytes.
    const std::size_t colourStride = ((width * bitCount + 31) / 32) * 4;
    const std::size_t maskRows = colourRows + colourStride * height;
    const std::size_t maskStride = ((width + 31) / 32) * 4;

    Image image(width, height);
    for (int y = 0; y < height; ++y) {
        // Rows are stored bottom up.
        const std::size_t row = static_cast<std::size_t>(height - 1 - y);
        for (int x = 0; x < width; ++x) {
            const std::size_t bit = static_cast<std::size_t>(x) * bitCount;
            const std::uint32_t byte = in.U8(colourRows + row * colourStride + bit / 8);
            // The leftmost pixel sits in the highest bits. At 4 bits, x = 3 gives bit 12: the
            // second byte, shifted by 0, so its low half.
            const std::uint32_t index = (byte >> (8 - bitCount - bit % 8)) & ((1u << bitCount) - 1);
            const bool transparent = (in.U8(maskRows + row * maskStride + x / 8) >> (7 - x % 8)) & 1;
            // A skipped pixel keeps the 0 that Image starts with, which is transparent.
            if (transparent || index >= colours) continue;
            const std::size_t entry = palette + 4 * std::size_t{index};
            // A palette entry stores blue, green, red, hence the reversed offsets.
            image.Set(x, y,
                      Image::Opaque({static_cast<std::uint8_t>(in.U8(entry + 2)), static_cast<std::uint8_t>(in.U8(entry + 1)),
                                     static_cast<std::uint8_t>(in.U8(entry))}));
        }
    }
    return image;
}

}  // namespace scholing
