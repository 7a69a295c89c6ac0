// WAV files: the program's own written and read back, the kinds a player may
// bring (stereo, float, extensible, with other chunks about), and every way a
// file can be wrong, each refused with its one message.
#include "audio/wav.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <limits>
#include <string>
#include <vector>

namespace tolvane::audio {
namespace {

// Low byte first, as RIFF numbers are stored: 0x1234 becomes 0x34, 0x12. Bits above the sixteenth
// are masked away, so a value that does not fit is cut without complaint.
std::string le16(unsigned v) {
    return {static_cast<char>(v & 0xFF), static_cast<char>((v >> 8) & 0xFF)};
}
// The low half goes first, so 48000 (0xBB80) comes out as 80 BB 00 00.
std::string le32(std::uint32_t v) {
    return le16(v & 0xFFFF) + le16(v >> 16);
}

// The size field counts the body alone, not the pad byte that brings an odd body to an even
// length. A body of "abc" claims 3 bytes but takes 12 in the file: 8 of header, 3 of body, 1 of
// padding.
std::string chunk(const std::string& id, const std::string& body) {
    std::string out = id + le32(static_cast<std::uint32_t>(body.size())) + body;
    if (body.size() % 2 == 1)
        out += '\0';
    return out;
}

// The size in the header covers the "WAVE" mark and the chunks, but not the 8 bytes before them. A
// file of three 16-bit mono samples is 50 bytes long and claims 42. Text appended to the result of
// this function lies outside that claim.
std::string riff(const std::string& chunks) {
    return "RIFF" + le32(static_cast<std::uint32_t>(4 + chunks.size())) + "WAVE" + chunks;
}

// The defaults make a valid 16-bit mono PCM header at 48000 Hz, so a test names just the fields it
// changes. Designated initializers must follow the order of declaration here.
struct Fmt {
    unsigned tag = 1;
    unsigned channels = 1;
    std::uint32_t rate = 48000;
    unsigned bits = 16;
    int alignDelta = 0; // to make a header lie
    int byteRateDelta = 0;
};

// The byte rate is worked out from the honest frame size, not from the altered block align, so
// each delta spoils one field and leaves the other true. With 2 channels and an alignDelta of 2,
// the align is 6 while the byte rate stays 48000 * 4 = 192000.
std::string fmt(const Fmt& f) {
    const unsigned align = f.channels * f.bits / 8 + static_cast<unsigned>(f.alignDelta);
    const auto byteRate = static_cast<std::uint32_t>(f.rate * (f.channels * f.bits / 8) +
                                                     static_cast<std::uint32_t>(f.byteRateDelta));
    return chunk("fmt ", le16(f.tag) + le16(f.channels) + le32(f.rate) + le32(byteRate) +
                             le16(align) + le16(f.bits));
}

// The long form of the fmt chunk, fixed at 44100 Hz. The tag 0xFFFE sends the reader to the
// subformat, whose first two bytes hold the real format tag. The 22 counts what follows it: 2
// bytes of valid bits, 4 of channel mask and 16 of subformat, for a body of 40 bytes.
std::string extensibleFmt(unsigned channels, unsigned bits, unsigned subformat) {
    const unsigned align = channels * bits / 8;
    // The length of 14 must be given, since the literal starts with a zero byte and would
    // otherwise be taken as an empty string.
    const std::string guid =
        le16(subformat) +
        std::string("\x00\x00\x00\x00\x10\x00\x80\x00\x00\xAA\x00\x38\x9B\x71", 14);
    return chunk("fmt ", le16(0xFFFE) + le16(channels) + le32(44100) + le32(44100 * align) +
                             le16(align) + le16(bits) + le16(22) + le16(bits) + le32(0) + guid);
}

// Going through uint16_t gives the two's complement bits of a negative value: -32767 becomes
// 0x8001, stored as 01 80.
std::string pcm(const std::vector<int>& values) {
    std::string out;
    for (const int v : values)
        out += le16(static_cast<unsigned>(static_cast<std::uint16_t>(v)));
    return out;
}

// The bits are copied rather than the value converted, so NaN and infinity reach the file as they
// are.
std::string floats(const std::vector<float>& values) {
    std::string out;
    for (const float v : values)
        out += le32(std::bit_cast<std::uint32_t>(v));
    return out;
}

// The writer scales by 32767 and rounds: 0.5 gives 16383.5, written as 16384, and -1.0 gives
// -32767, not -32768. The 44 bytes are 12 of RIFF header, 24 of fmt chunk and 8 of data header;
// three samples add 6.
TEST(Wav, WritesTheProgramsOwnHeader) {
    const std::vector<float> samples{0.0F, 0.5F, -1.0F};
    const std::string bytes = toWav(samples, 48000);
    const std::string expected = riff(fmt({}) + chunk("data", pcm({0, 16384, -32767})));
    EXPECT_EQ(bytes, expected);
    EXPECT_EQ(bytes.size(), 44U + 6U);
}

// The sine reaches 1.2 so that some samples lie beyond full scale and must come back clamped to 1
// or -1. The NaN at the end must come back as silence.
TEST(Wav, RoundTripsAtEveryRate) {
    for (const int rate : {8000, 44100, 48000, 192000}) {
        std::vector<float> samples;
        for (int i = 0; i < 1000; ++i)
            samples.push_back(static_cast<float>(1.2 * std::sin(i * 0.05)));
        samples.push_back(std::nanf(""));
        const WavResult read = readWav(toWav(samples, rate));
        ASSERT_TRUE(read) << read.error();
        EXPECT_EQ(read.value().rate, rate);
        ASSERT_EQ(read.value().samples.size(), samples.size());
        for (std::size_t i = 0; i < samples.size(); ++i) {
            const float wanted =
                std::isnan(samples[i]) ? 0.0F : std::clamp(samples[i], -1.0F, 1.0F);
            // Half a step of rounding, and the writer's full scale of 32767
            // against the reader's 32768.
            EXPECT_NEAR(read.value().samples[i], wanted, 1.5 / 32767) << i;
        }
    }
}

// The name becomes the last part of the test's name, so it must be unique in the table and hold no
// spaces or punctuation. The samples are those expected after mixing to mono, one per frame.
struct GoodCase {
    const char* name;
    std::string bytes;
    int rate;
    std::vector<float> samples;
};

class GoodFiles : public ::testing::TestWithParam<GoodCase> {};

// The counts are asserted equal before the loop, which indexes both vectors by the same number.
TEST_P(GoodFiles, ReadAsMono) {
    const GoodCase& c = GetParam();
    const WavResult read = readWav(c.bytes);
    ASSERT_TRUE(read) << read.error();
    EXPECT_EQ(read.value().rate, c.rate);
    ASSERT_EQ(read.value().samples.size(), c.samples.size());
    for (std::size_t i = 0; i < c.samples.size(); ++i)
        EXPECT_FLOAT_EQ(read.value().samples[i], c.samples[i]) << i;
}

// Stereo is the mean of the two channels: (16384 + 0) / 2 over 32768 is 0.25, and 32767 with
// -32768 leaves -0.5 / 32768. Float samples are not clamped, so -1.5 stays -1.5. With data ahead
// of fmt, the reader has to find both chunks before it can make sense of the samples.
INSTANTIATE_TEST_SUITE_P(
    Kinds, GoodFiles,
    ::testing::Values(GoodCase{"StereoMixedToMono",
                               riff(fmt({.channels = 2, .rate = 44100}) +
                                    chunk("data", pcm({16384, 0, -16384, -16384, 32767, -32768}))),
                               44100,
                               {0.25F, -0.5F, -0.5F / 32768}},
                      GoodCase{"Float32Mono",
                               riff(fmt({.tag = 3, .rate = 96000, .bits = 32}) +
                                    chunk("data", floats({0.25F, -1.5F, 1e-3F}))),
                               96000,
                               {0.25F, -1.5F, 1e-3F}},
                      GoodCase{"Float32Stereo",
                               riff(fmt({.tag = 3, .channels = 2, .rate = 8000, .bits = 32}) +
                                    chunk("data", floats({0.5F, 0.25F, -1.0F, 1.0F}))),
                               8000,
                               {0.375F, 0.0F}},
                      GoodCase{"ExtensiblePcm",
                               riff(extensibleFmt(2, 16, 1) + chunk("data", pcm({32767, 32767}))),
                               44100,
                               {32767.0F / 32768}},
                      GoodCase{"ExtensibleFloat",
                               riff(extensibleFmt(1, 32, 3) + chunk("data", floats({-0.75F}))),
                               44100,
                               {-0.75F}},
                      // An odd-sized chunk before fmt (padded), another between fmt and
                      // data, one after data.
                      GoodCase{"OtherChunksSkipped",
                               riff(chunk("junk", "abc") + fmt({}) +
                                    chunk("LIST", std::string(10, 'x')) +
                                    chunk("data", pcm({-16384})) + chunk("cue ", "12345")),
                               48000,
                               {-0.5F}},
                      GoodCase{"DataBeforeFmt",
                               riff(chunk("data", pcm({8192})) + fmt({.rate = 22050})),
                               22050,
                               {0.25F}},
                      // A last odd chunk whose pad byte is missing.
                      GoodCase{"MissingLastPad",
                               riff(fmt({}) + chunk("data", pcm({1}))) + "note" + le32(1) + "x",
                               48000,
                               {1.0F / 32768}},
                      GoodCase{"LowestAndHighestRates",
                               riff(fmt({.rate = 192000}) + chunk("data", pcm({0}))),
                               192000,
                               {0.0F}}),
    [](const auto& row) { return std::string(row.param.name); });

// The message is compared whole, so a change to the reader's wording or to a number in it has to
// be made here as well.
struct BadCase {
    const char* name;
    std::string bytes;
    std::string message;
};

class BadFiles : public ::testing::TestWithParam<BadCase> {};

TEST_P(BadFiles, AreRefusedWithOneClearMessage) {
    const BadCase& c = GetParam();
    const WavResult read = readWav(c.bytes);
    ASSERT_FALSE(read);
    EXPECT_EQ(read.error(), c.message);
}

// One silent 16-bit mono sample. Its 2 bytes are less than a frame under the two- and
// three-channel headers, so those cases also require a fault in the header to be reported ahead of
// one in the data.
const std::string OneSample = chunk("data", pcm({0}));

// Byte 36 is where the chunk after fmt begins: 12 bytes of RIFF header and 24 of fmt. The size
// 0xFFFFFFF0 is chosen near the top of 32 bits, where adding it to the data's offset of 44 would
// wrap round to 28 and seem to fit. UnknownExtensible drops the 8-byte chunk header, keeps the 24
// body bytes before the subformat and puts 16 letters in its place, so nothing else in the header
// is at fault. When both chunks are absent, it is fmt that is reported.
INSTANTIATE_TEST_SUITE_P(
    Kinds, BadFiles,
    ::testing::Values(
        BadCase{"Empty", "", "not a WAV file (no RIFF/WAVE header)"},
        BadCase{"NotRiff", "RIFX" + le32(4) + "WAVE", "not a WAV file (no RIFF/WAVE header)"},
        BadCase{"NotWave", "RIFF" + le32(4) + "AVI ", "not a WAV file (no RIFF/WAVE header)"},
        BadCase{"NoChunks", riff(""), "no fmt chunk"},
        BadCase{"NoData", riff(fmt({})), "no data chunk"},
        BadCase{"NoFmt", riff(OneSample), "no fmt chunk"},
        BadCase{"TruncatedChunkHeader", riff(fmt({})) + "dat", "a chunk header cut off at byte 36"},
        BadCase{"ZeroChannels", riff(fmt({.channels = 0}) + OneSample), "the file has no channels"},
        BadCase{"ThreeChannels", riff(fmt({.channels = 3}) + OneSample),
                "3 channels; only mono and stereo are read"},
        BadCase{"ZeroHertz", riff(fmt({.rate = 0}) + OneSample), "a sample rate of 0 Hz"},
        BadCase{"RateTooLow", riff(fmt({.rate = 4000}) + OneSample),
                "a sample rate of 4000 Hz, outside 8000 to 192000 Hz"},
        BadCase{"RateTooHigh", riff(fmt({.rate = 384000}) + OneSample),
                "a sample rate of 384000 Hz, outside 8000 to 192000 Hz"},
        BadCase{"TwentyFourBit", riff(fmt({.bits = 24}) + chunk("data", "abc")),
                "unsupported sample format (24-bit PCM); 16-bit PCM and 32-bit float are read"},
        BadCase{"EightBit", riff(fmt({.bits = 8}) + chunk("data", "ab")),
                "unsupported sample format (8-bit PCM); 16-bit PCM and 32-bit float are read"},
        BadCase{"Float64", riff(fmt({.tag = 3, .bits = 64}) + chunk("data", std::string(8, '\0'))),
                "unsupported sample format (64-bit floating-point); 16-bit PCM and 32-bit float "
                "are read"},
        BadCase{
            "ALaw", riff(fmt({.tag = 6, .bits = 16}) + OneSample),
            "unsupported sample format (16-bit format 6); 16-bit PCM and 32-bit float are read"},
        BadCase{"UnknownExtensible",
                riff(chunk("fmt ", std::string(extensibleFmt(1, 16, 1)).substr(8, 24) +
                                       std::string(16, 'g')) +
                     OneSample),
                "unsupported sample format (an unknown extensible format)"},
        BadCase{"ShortFmt", riff(chunk("fmt ", "0123456789") + OneSample),
                "the fmt chunk is 10 bytes, fewer than 16"},
        BadCase{"LyingBlockAlign", riff(fmt({.channels = 2, .alignDelta = 2}) + OneSample),
                "the header is inconsistent: a block align of 6 bytes, where 2 channel(s) of 16 "
                "bits take 4"},
        BadCase{"LyingByteRate", riff(fmt({.byteRateDelta = 1}) + OneSample),
                "the header is inconsistent: a byte rate of 96001, where 48000 Hz of 2-byte frames "
                "take 96000"},
        BadCase{"FourGigabytesOfData", riff(fmt({})) + "data" + le32(0xFFFFFFF0U) + pcm({1, 2}),
                "the data chunk claims 4294967280 bytes, but the file holds only 4 after its "
                "header"},
        BadCase{"OtherChunkTooLong", riff(fmt({})) + "LIST" + le32(100) + "abc",
                "the chunk 'LIST' at byte 36 claims 100 bytes, but only 3 follow"},
        BadCase{"CutMidSample", riff(fmt({.channels = 2}) + chunk("data", pcm({1, 2, 3}))),
                "the data is cut off mid-sample: 6 bytes is not a whole number of 4-byte frames"},
        BadCase{"EmptyData", riff(fmt({}) + chunk("data", "")), "the data chunk is empty"},
        BadCase{"NotANumber",
                riff(fmt({.tag = 3, .bits = 32}) + chunk("data", floats({0.5F, std::nanf("")}))),
                "sample 1 is not a finite number"}),
    [](const auto& row) { return std::string(row.param.name); });

// Zeros are no RIFF header either, so getting the size message shows that the size is checked
// first. The expected number is 64 * 1024 * 1024 + 1 written out, and must change with
// MaxWavBytes.
TEST(Wav, RefusesMoreThanTheCapBeforeLookingAtIt) {
    const std::string huge(MaxWavBytes + 1, '\0');
    const WavResult read = readWav(huge);
    ASSERT_FALSE(read);
    EXPECT_EQ(read.error(),
              "the file is 67108865 bytes, more than the 64 MiB a sound file may have");
}

TEST(Wav, LoadingNamesTheFile) {
    const WavResult missing = loadWav("/nonexistent/tolvane.wav");
    ASSERT_FALSE(missing);
    EXPECT_EQ(missing.error(), "/nonexistent/tolvane.wav: no such file");
    const WavResult folder = loadWav("/");
    ASSERT_FALSE(folder);
    EXPECT_EQ(folder.error(), "/: not a regular file");
}

// A link that leads back to itself is not a missing file: the message says
// what the system says.
TEST(Wav, ALoopOfLinksIsNotCalledMissing) {
    // mkdtemp writes the final name over the X's, so this has to be an array of its own and not a
    // pointer to a literal.
    char name[] = "/tmp/tolvane-wav-XXXXXX";
    ASSERT_NE(mkdtemp(name), nullptr);
    const std::filesystem::path dir = name;
    // b.wav does not exist yet, which is no hindrance: a link may be made before its target.
    std::filesystem::create_symlink(dir / "b.wav", dir / "a.wav");
    std::filesystem::create_symlink(dir / "a.wav", dir / "b.wav");
    const WavResult loop = loadWav(dir / "a.wav");
    // Cleared away before the assertions, because a failed ASSERT returns at once and would leave
    // the folder behind.
    std::filesystem::remove_all(dir);
    ASSERT_FALSE(loop);
    EXPECT_EQ(loop.error(),
              (dir / "a.wav").string() + ": cannot be read: Too many levels of symbolic links");
}

// The loudest finite floats in both channels mix to a finite sample; a
// stereo file is refused only for a sample that is itself not a number.
TEST(Wav, LoudStereoFloatsMixWithoutOverflow) {
    // Adding two of these as floats gives infinity, so the mix must halve first or add in a wider
    // type.
    const float loud = std::numeric_limits<float>::max();
    const WavResult read =
        readWav(riff(fmt({.tag = 3, .channels = 2, .bits = 32}) +
                     chunk("data", floats({loud, loud, -loud, -loud, 0.5F, 0.25F}))));
    ASSERT_TRUE(read) << read.error();
    // Compared exactly: 0.375, the mean of 0.5 and 0.25, has no rounding in binary.
    EXPECT_EQ(read.value().samples, (std::vector<float>{loud, -loud, 0.375F}));
    const WavResult infinite = readWav(
        riff(fmt({.tag = 3, .channels = 2, .bits = 32}) +
             chunk("data", floats({0.5F, 0.5F, 0.5F, std::numeric_limits<float>::infinity()}))));
    ASSERT_FALSE(infinite);
    // The infinity is the fourth value in the file but belongs to the second frame. The message
    // counts frames from 0, hence sample 1.
    EXPECT_EQ(infinite.error(), "sample 1 is not a finite number");
}

} // namespace
} // namespace tolvane::audio
