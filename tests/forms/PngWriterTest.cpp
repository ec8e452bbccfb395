// The PNG encoder read back by zlib: every picture comes back pixel for pixel, and window-like
// pictures come out small.

#include <gtest/gtest.h>
#include <zlib.h>

#include <cstdint>
#include <random>
#include <string>

#include "forms/PngWriter.h"

namespace scholing {
namespace {

// Puts four bytes together with the most significant first: 00 00 01 2C gives 300. The cast to
// unsigned char matters, since a signed char of 0x80 or more would be sign-extended and fill the
// upper bits with ones.
std::uint32_t BigEndian(const std::string& bytes, std::size_t at)
{
    std::uint32_t value = 0;
    for (std::size_t i = 0; i < 4; ++i) value = (value << 8) | static_cast<unsigned char>(bytes[at + i]);
    return value;
}

// The pixels of a PNG as EncodePng writes it (one IDAT, RGB, filter none), checking every
// chunk's CRC on the way.
Image Decode(const std::string& png)
{
    EXPECT_EQ(png.substr(0, 8), std::string("\x89PNG\r\n\x1A\n", 8));
    Image image;
    std::string idat;
    // A chunk is length, type, data and CRC, so 12 bytes plus its data. The loop ends once fewer
    // than 12 bytes are left.
    for (std::size_t at = 8; at + 12 <= png.size();) {
        const std::uint32_t length = BigEndian(png, at);
        const std::string type = png.substr(at + 4, 4);
        const std::string data = png.substr(at + 8, length);
        const auto* typeAndData = reinterpret_cast<const Bytef*>(png.data() + at + 4);
        // The CRC covers the type and the data but not the length field, hence the start at at + 4
        // and the count length + 4.
        EXPECT_EQ(crc32(0, typeAndData, length + 4), BigEndian(png, at + 8 + length)) << type;
        if (type == "IHDR") image = Image(static_cast<int>(BigEndian(data, 0)), static_cast<int>(BigEndian(data, 4)));
        if (type == "IDAT") idat += data;
        at += 12 + length;
    }
    // A row is one filter byte followed by three bytes a pixel: 1891 bytes for a width of 630.
    const std::size_t stride = 1 + 3 * static_cast<std::size_t>(image.width);
    std::string raw(stride * image.height, '\0');
    // Goes in as the room available and comes back as the bytes written, so the comparison below
    // catches a stream that unpacks to too little.
    uLongf rawLength = raw.size();
    EXPECT_EQ(uncompress(reinterpret_cast<Bytef*>(raw.data()), &rawLength,
                         reinterpret_cast<const Bytef*>(idat.data()), idat.size()),
              Z_OK);
    EXPECT_EQ(rawLength, raw.size());
    for (int y = 0; y < image.height; ++y) {
        EXPECT_EQ(raw[y * stride], 0) << "filter of row " << y;
        for (int x = 0; x < image.width; ++x) {
            const auto c = [&](int k) { return static_cast<std::uint8_t>(raw[y * stride + 1 + 3 * x + k]); };
            image.Set(x, y, Image::Opaque({c(0), c(1), c(2)}));
        }
    }
    return image;
}

// The top 40 rows are yellow, so a picture no higher than that has a single colour. Below them
// blocks of 7 by 11 pixels are blue, or white where the sum divides by 5: at x 7, y 44 it is 1 +
// 4.
Image WindowLike(int width, int height)
{
    Image image(width, height);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            image.Set(x, y, Image::Opaque(y < 40 ? Color{255, 255, 0} : (x / 7 + y / 11) % 5 ? Color{0, 101, 149} : Color{255, 255, 255}));
    return image;
}

Image Noise(int width, int height)
{
    // The fixed seed gives the same picture on every run.
    std::mt19937 random(2008);
    Image image(width, height);
    // The top byte is set because Decode can only return opaque pixels.
    for (auto& pixel : image.pixels) pixel = 0xFF000000u | (random() & 0xFFFFFFu);
    return image;
}

TEST(PngWriterTest, EveryPictureComesBackPixelForPixel)
{
    const struct {
        const char* name;
        Image image;
    } cases[] = {
        {"one pixel", WindowLike(1, 1)},
        {"one column", WindowLike(1, 300)},
        {"a window", WindowLike(630, 479)},
        {"noise", Noise(97, 61)},
        {"longer than the match window", WindowLike(20000, 3)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const Image decoded = Decode(EncodePng(c.image));
        ASSERT_EQ(decoded.width, c.image.width);
        ASSERT_EQ(decoded.height, c.image.height);
        EXPECT_EQ(decoded.pixels, c.image.pixels);
    }
}

TEST(PngWriterTest, AWindowPictureIsAFractionOfItsPixels)
{
    // 488,000 pixels put the limit at 146,400 bytes, counting three raw bytes a pixel.
    const Image image = WindowLike(800, 610);
    EXPECT_LT(EncodePng(image).size(), image.pixels.size() * 3 / 10) << "a tenth of the raw pixels at most";
}

}  // namespace
}  // namespace scholing
