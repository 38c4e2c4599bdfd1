// Small pieces: twips, key codes, text order, fonts, sound.
#include "UiTest.h"

#include "platform/ui/Application.h"
#include "platform/ui/Fonts.h"
#include "platform/ui/KeyCodes.h"
#include "platform/ui/QtSoundPlayer.h"
#include "platform/ui/SoundPlayer.h"
#include "platform/ui/TextOrder.h"
#include "platform/ui/Twips.h"
#include "tests/testkit/DriveFixture.h"
#include "tests/testkit/RecordingSoundPlayer.h"

#include <QFontDatabase>
#include <QFontInfo>
#include <QLocale>

using namespace ui;

// Checks small helpers that stand between program values and Qt: unit conversion, key and mouse
// codes, text comparison, font choice, sound and translated dialog texts. Twips and font names run
// as tables of cases, each row becoming a test of its own, while the rest are single tests. The
// sound tests use first a recording object that receives what goes through sound(), then the real
// player with a wave file built in memory. The last test changes settings of the whole application
// and puts the default locale back itself.
struct TwipsCase {
    int twips;
    int pixels;
};
void PrintTo(const TwipsCase& c, std::ostream* os) { *os << c.twips << " twips"; }

class TwipsTest : public ::testing::TestWithParam<TwipsCase> {};

TEST_P(TwipsTest, TwipsToNearestPixel)
{
    // A pixel is 15 twips. 7 / 15 is about 0.47 and gives 0, 8 / 15 is about 0.53 and gives 1, and
    // negative values mirror this: -7 gives 0 and -8 gives -1. As 15 is odd, no whole number of
    // twips falls exactly on a half.
    EXPECT_EQ(toPixels(GetParam().twips), GetParam().pixels);
    // Whole pixels come back exactly.
    EXPECT_EQ(toPixels(toTwips(GetParam().pixels)), GetParam().pixels);
}

INSTANTIATE_TEST_SUITE_P(Values, TwipsTest,
                         ::testing::Values(TwipsCase{0, 0}, TwipsCase{7, 0}, TwipsCase{8, 1}, TwipsCase{15, 1},
                                           TwipsCase{2775, 185}, TwipsCase{7635, 509}, TwipsCase{-8, -1},
                                           TwipsCase{-7, 0}, TwipsCase{3060, 204}),
                         [](const auto& info) {
                             const int t = info.param.twips;
                             // A test name may not contain a minus sign, so -8 becomes
                             // TwipsMinus8, which also keeps it apart from Twips8.
                             return (t < 0 ? "TwipsMinus" : "Twips") + std::to_string(std::abs(t));
                         });

TEST(TwipsRectTest, RectanglesConvertCornerAndSize)
{
    // Width and height must be converted, not the right and bottom edges. QRect's right edge is x
    // + width - 1, here 2894, which rounds to pixel 193 and would make the width 190 instead of
    // 189.
    EXPECT_EQ(toPixels(QRect(60, 870, 2835, 675)), QRect(4, 58, 189, 45));
    EXPECT_EQ(toTwips(QRect(4, 58, 189, 45)), QRect(60, 870, 2835, 675));
}

TEST(KeyCodesTest, RoundTripForTheKeysTheWindowsUse)
{
    for (int code :
         {8, 9, 13, 16, 17, 18, 27, 32, 33, 34, 35, 36, 37, 38, 39, 40, 45, 46, 48, 57, 65, 90, 112, 113, 123})
        EXPECT_EQ(keyCodeFromQt(qtKeyFromKeyCode(code)), code) << code;
    // Qt has separate keys for Return and keypad Enter, but both share one key code, so this
    // direction cannot round-trip.
    EXPECT_EQ(keyCodeFromQt(Qt::Key_Enter), vbKeyReturn);
    // Qt uses Key_5 for both the main row and the keypad; only the modifier tells them apart.
    EXPECT_EQ(keyCodeFromQt(Qt::Key_5, Qt::KeypadModifier), vbKeyNumpad0 + 5);
    EXPECT_EQ(shiftFromQt(Qt::ShiftModifier | Qt::AltModifier), vbShiftMask | vbAltMask);
    // Held buttons add up as bits, left 1 and right 2.
    EXPECT_EQ(buttonsFromQt(Qt::LeftButton | Qt::RightButton), 3);
    EXPECT_EQ(buttonFromQt(Qt::MiddleButton), vbMiddleButton);
}

TEST(TextOrderTest, CaseBlindWithACaseTieBreak)
{
    // Digits compare as characters, not as numbers: "1" comes before "9", so "10.TXT" sorts first.
    EXPECT_LT(compareText("10.TXT", "9.TXT"), 0);
    EXPECT_LT(compareText("apple", "Banana"), 0);
    // Equal apart from case, so the tie-break decides and puts capitals first.
    EXPECT_LT(compareText("ABC", "abc"), 0);
    EXPECT_EQ(compareText("same", "same"), 0);
    EXPECT_EQ(foldKey("DD2"), foldKey("dd2"));
}

// The order is Qt's case-blind order with a case tie-break, also where
// ASCII and other letters meet.
TEST(TextOrderTest, SameOrderAsQtForMixedTexts)
{
    // "_" and "[" lie between the capital and small letters in ASCII, so folding to the wrong case
    // would move "_x" and "[x" relative to the words.
    const QStringList texts = {"",       "a",    "A",          "_x",        "[x",   "Zeta", "zeta",  "zeta2",
                               "ﾌｫﾙﾀﾞｰ", "ﾌｧｲﾙ", "abcÄ",       "abcä",      "abcz", "ABC",  "Ärger", "ärger",
                               "日本語", "日本", "file10.txt", "FILE1.TXT", "σ",    "Σ"};
    auto qtOrder = [](const QString& a, const QString& b) {
        const int c = QString::compare(a, b, Qt::CaseInsensitive);
        return c != 0 ? c : QString::compare(a, b, Qt::CaseSensitive);
    };
    // Comparison results promise only a sign, so both sides are reduced to -1, 0 or 1 before they
    // are compared.
    auto sign = [](int v) { return (v > 0) - (v < 0); };
    // Runs all 22 x 22 pairs, so each text also meets itself and each pair is checked in both
    // directions.
    for (const QString& a : texts)
        for (const QString& b : texts)
            EXPECT_EQ(sign(compareText(a, b)), sign(qtOrder(a, b))) << a.toStdString() << " / " << b.toStdString();
}

// The names are UTF-8 bytes and must be read with fromUtf8(), as most design names are Japanese.
struct FontCase {
    const char* name;
    const char* design;
    const char* first;
};
void PrintTo(const FontCase& c, std::ostream* os) { *os << c.design << " -> " << c.first; }

class FontMapTest : public ::testing::TestWithParam<FontCase> {};

TEST_P(FontMapTest, DesignNamesMapToInstalledFaces)
{
    const QStringList families = Fonts::familiesFor(QString::fromUtf8(GetParam().design));
    // Stops here on an empty list, since first() needs at least one entry.
    ASSERT_FALSE(families.isEmpty());
    EXPECT_EQ(families.first(), QString::fromUtf8(GetParam().first));
}

INSTANTIATE_TEST_SUITE_P(Names, FontMapTest,
                         ::testing::Values(FontCase{"GothicInJapanese", "ＭＳ ゴシック", "Noto Sans Mono CJK JP"},
                                           FontCase{"PGothicInJapanese", "ＭＳ Ｐゴシック", "Noto Sans CJK JP"},
                                           FontCase{"PGothicInLatin", "MS PGothic", "Noto Sans CJK JP"},
                                           FontCase{"GothicInLowerCase", "ms gothic", "Noto Sans Mono CJK JP"},
                                           FontCase{"TimesNewRoman", "Times New Roman", "Liberation Serif"},
                                           FontCase{"MinchoInJapanese", "ＭＳ 明朝", "Noto Serif CJK JP"}),
                         [](const auto& info) { return std::string(info.param.name); });

class FontResolveTest : public UiTest {};

TEST_F(FontResolveTest, TheMappedFacesAreInstalledAndKeepTheirPitch)
{
    auto resolved = [](const char* design, double pt) {
        // QFontInfo describes the font Qt really picked, not the one asked for, so a mapped face
        // that is not installed shows up here.
        return QFontInfo(Fonts::font(QString::fromUtf8(design), pt, true));
    };
    const QFontInfo gothic = resolved("ＭＳ ゴシック", 11.25);
    EXPECT_EQ(gothic.family(), QStringLiteral("Noto Sans Mono CJK JP"));
    EXPECT_TRUE(gothic.bold());
    EXPECT_EQ(resolved("ＭＳ Ｐゴシック", 9).family(), QStringLiteral("Noto Sans CJK JP"));
    // Times New Roman: whichever serif is installed, never a sans face.
    const QString serif = resolved("Times New Roman", 12).family();
    EXPECT_TRUE(serif.contains(QStringLiteral("Serif"))) << serif.toStdString();
    // Quarter-point sizes must survive; rounding to whole points would give 10.
    EXPECT_DOUBLE_EQ(Fonts::font(QStringLiteral("ＭＳ ゴシック"), 9.75).pointSizeF(), 9.75);
}

class SoundTest : public UiTest {};

TEST_F(SoundTest, TheRecordingDoubleRecordsProgramPaths)
{
    testkit::RecordingSoundPlayer player;
    sound().play(QStringLiteral("C:\\tavo\\start.wav"));
    sound().play(QStringLiteral("C:\\tavo\\end.wav"));
    sound().stop();
    // The paths are recorded as the program wrote them, drive letter included.
    EXPECT_EQ(player.played(), QStringList({"C:\\tavo\\start.wav", "C:\\tavo\\end.wav"}));
    EXPECT_EQ(player.stops(), 1);
}

TEST_F(SoundTest, TheRealPlayerNeverBlocksAndIsSilentWithoutAFile)
{
    testkit::DriveFixture drives("C");
    // A 16-bit mono wave of one second of silence.
    std::string wav("RIFF", 4);
    // RIFF numbers are little-endian, so the bytes are written lowest first whatever the machine's
    // own order: 8000 (0x1F40) becomes 40 1F 00 00.
    auto u32 = [&](uint32_t v) {
        for (int i = 0; i < 4; ++i)
            wav.push_back(char((v >> (8 * i)) & 0xFF));
    };
    auto u16 = [&](uint16_t v) {
        wav.push_back(char(v & 0xFF));
        wav.push_back(char(v >> 8));
    };
    const uint32_t samples = 8000;
    // The RIFF size leaves out its own field and the tag before it: a 44-byte header less 8 is 36,
    // plus 16000 bytes of samples gives 16036.
    u32(36 + samples * 2);
    wav += "WAVEfmt ";
    // The format chunk has 16 bytes: PCM, one channel, 8000 samples a second, 16000 bytes a second
    // (8000 x 2), 2 bytes per frame and 16 bits per sample.
    u32(16);
    u16(1);
    u16(1);
    u32(8000);
    u32(16000);
    u16(2);
    u16(16);
    wav += "data";
    u32(samples * 2);
    wav.append(samples * 2, '\0');
    drives.write(QStringLiteral("C:\\tavo\\kinou.wav"), wav);

    QtSoundPlayer player;
    // Neither a missing file nor an unmapped drive may throw; the player just reports that nothing
    // started.
    player.play(QStringLiteral("C:\\tavo\\missing.wav"));
    EXPECT_FALSE(player.lastPlayStarted());
    player.play(QStringLiteral("Q:\\unmapped.wav"));
    EXPECT_FALSE(player.lastPlayStarted());
    // The second round calls play() again without a stop() in between, so starting over a running
    // sound is covered too.
    for (int round = 0; round < 2; ++round) {
        player.play(QStringLiteral("C:\\tavo\\kinou.wav"));
        // A play that waited for its sound would come back with it over; this
        // one comes back with the second of sound still ahead (or, with no
        // audio device here, having started nothing).
        if (player.lastPlayStarted()) {
            EXPECT_TRUE(player.soundUnderWay());
        }
    }
    player.stop();
}

// Standard dialogs and buttons speak Japanese once Qt's own translations
// are installed, as the program does at start.
TEST(JapaneseTranslations, StandardButtonsAndDialogTextsAreJapanese)
{
    // This is a plain TEST without the UiTest fixture, so it calls for the application object
    // itself, which translators need.
    ui::testApp();
    const QLocale saved;
    ASSERT_TRUE(Application::installJapaneseLocale());
    EXPECT_TRUE(Application::installJapaneseLocale());  // once is enough
    EXPECT_EQ(QLocale().language(), QLocale::Japanese);
    // Put back before the checks so that later tests keep their locale even if one fails. The
    // installed translators do not depend on it.
    QLocale::setDefault(saved);
    for (const char* text : {"Cancel", "&Yes", "&No"}) {
        const QString translated = QCoreApplication::translate("QPlatformTheme", text);
        // translate() returns the source text when it finds no translation, so a different result
        // proves that one was loaded.
        EXPECT_NE(translated, QString::fromLatin1(text)) << text;
    }
    EXPECT_NE(QCoreApplication::translate("QFileDialog", "Look in:"), "Look in:");
    EXPECT_NE(QCoreApplication::translate("QColorDialog", "Select Color"), "Select Color");
}
