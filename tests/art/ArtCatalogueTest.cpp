/*
 * Checks the art catalogue: each role accessor must return its own valid block, stored as PNG or
 * JPEG, that decodes to a fixed pixel size. everyRole builds the expected table by calling every
 * accessor over its index ranges, and the first test walks that table. The second test checks the
 * named listing from catalogue() against find() and the decoded sizes. The remaining tests check
 * that arguments outside those ranges give invalid blocks, that image() shares one decoded copy
 * per block, and that drawable() builds a new object on each call.
 */
#include "ArtTestSupport.h"

#include <set>

using namespace Art;

namespace
{
    // The environment is registered during static initialisation, so gtest, which takes ownership
    // of it, runs its SetUp before any test here.
    const auto* const environment = ::testing::AddGlobalTestEnvironment (new ArtTest::Environment());

    struct Expected
    {
        const char* role;
        Block block;
        int width, height;
        Kind kind;
    };

    /** Every role the program asks for, with the pixel size its users rely on. */
    std::vector<Expected> everyRole()
    {
        std::vector<Expected> list;
        auto add = [&] (const char* role, Block b, int w, int h, Kind k = Kind::Png) { list.push_back ({ role, b, w, h, k }); };

        // Side in pixels per knob size. The big sizes (SH, LH) have 5 cap layers and 4 pointer
        // layers, the small ones 6 of each.
        const std::pair<KnobSize, int> capSides[] = { { KnobSize::S, 58 }, { KnobSize::L, 88 }, { KnobSize::SH, 540 }, { KnobSize::LH, 810 } };
        const std::pair<KnobSize, int> pointerSides[] = { { KnobSize::S, 74 }, { KnobSize::L, 112 }, { KnobSize::SH, 540 }, { KnobSize::LH, 810 } };

        for (auto [size, side] : capSides)
        {
            auto big = size == KnobSize::SH || size == KnobSize::LH;
            for (int l = 0; l < (big ? 5 : 6); ++l)
                add ("cap layer", capKnob (size, (CapLayer) l), side, side);
            if (big)
            {
                add ("big recall mark", bigRecallMark (size), side, side);
                for (int l = 0; l < 8; ++l)
                    add ("legend", kovoLegend ((KovoLegend) l, size), side / 9 * 10, side / 9 * 10);
            }
        }
        for (auto [size, side] : pointerSides)
        {
            auto big = size == KnobSize::SH || size == KnobSize::LH;
            for (int l = 0; l < (big ? 4 : 6); ++l)
                add ("pointer layer", pointerKnob (size, (PointerLayer) l), side, side);
        }

        add ("large cap", faderPart (FaderPart::LargeGreyCap), 62, 120);
        add ("large red cap", faderPart (FaderPart::LargeRedCap), 62, 120);
        add ("small cap", faderPart (FaderPart::SmallGreyCap), 41, 79);
        add ("small red cap", faderPart (FaderPart::SmallRedCap), 41, 79);
        add ("marker", faderPart (FaderPart::Marker), 25, 12);
        add ("atlas", spriteAtlas(), 2048, 2048);

        // Per view, in order: switch side, LED side, lamp side and the number of overlay labels.
        // Overlays are numbered from 1, so Large has 1..6 and Regular 1..9.
        for (auto [view, side, ledSide, lampSide, labels] : { std::tuple (View::Large, 49, 20, 72, 6), std::tuple (View::Regular, 33, 14, 48, 9) })
        {
            for (int f = 0; f < 5; ++f)
                add ("switch face", switchFace ((SwitchFace) f, view), side, side);
            for (int k = 1; k <= labels; ++k)
                add ("switch overlay", switchOverlay (k, view), side, side);
            for (int l = 0; l < 5; ++l)
                add ("led", led ((Led) l, view), ledSide, ledSide);
            for (int l = 0; l < 3; ++l)
                add ("lamp", faskLamp ((Lamp) l, view), lampSide, lampSide);
        }

        for (int model = 1; model <= 5; ++model)
        {
            add ("rack picture", rackPicture (model), 500, 211);
            // Model 3 is the tallest panel and model 1 the next; the other models share the
            // shortest height. Large panels are about 1.5 times the regular size, for example 1184
            // * 1.5 = 1776 across.
            auto regularHeight = model == 3 ? 434 : model == 1 ? 217 : 109;
            auto largeHeight = model == 3 ? 651 : model == 1 ? 326 : 163;
            add ("front panel regular", frontPanel (model, View::Regular), 1184, regularHeight);
            add ("front panel large", frontPanel (model, View::Large), 1776, largeHeight);
        }
        add ("empty rack", emptyRack(), 512, 248);

        for (int b = 0; b < 6; ++b)
            add ("processing block", processingBlock ((ProcessingBlock) b), 255, 140);
        for (int i = 0; i < 9; ++i)
            add ("icon", icon ((Icon) i), 512, 512);

        add ("logo", logo(), 200, 200);
        add ("home picture", homePicture(), 200, 48);
        add ("dialog picture", dialogPicture(), 256, 256);
        add ("console photo", consolePhoto(), 1920, 1280, Kind::Jpeg);
        return list;
    }

    // Compares the leading bytes in order and returns false at the first mismatch.
    bool startsWith (Block b, std::initializer_list<unsigned char> magic)
    {
        auto* bytes = static_cast<const unsigned char*> (b.data);
        size_t i = 0;
        for (auto m : magic)
            if (bytes[i++] != m)
                return false;
        return true;
    }
}

TEST (Catalogue, EveryRoleDecodesAtItsSizeAndKind)
{
    auto roles = everyRole();
    // 142 = 40 cap-side blocks (12 small layers, 10 big layers, 2 big recall marks, 16 legends) +
    // 20 pointer layers + 6 fader parts and atlas + 41 button images + 16 rack images + 6 blocks +
    // 9 icons + 4 pictures.
    EXPECT_EQ (roles.size(), 142u);

    // Blocks are told apart by data pointer, so two roles returning the same bytes count once.
    std::set<const void*> distinct;
    for (auto& r : roles)
    {
        SCOPED_TRACE (r.role);
        ASSERT_TRUE (r.block.isValid());
        distinct.insert (r.block.data);

        auto isPng = startsWith (r.block, { 0x89, 'P', 'N', 'G' });
        // Equality checks both directions: PNG roles must start with the PNG signature, and other
        // roles must not.
        EXPECT_EQ (isPng, r.kind == Kind::Png);
        if (r.kind == Kind::Jpeg)
        {
            EXPECT_TRUE (startsWith (r.block, { 0xff, 0xd8 }));
        }

        auto image = ArtTest::decode (r.block);
        ASSERT_TRUE (image.isValid());
        EXPECT_EQ (image.getWidth(), r.width);
        EXPECT_EQ (image.getHeight(), r.height);
        // Only PNG roles may decode with an alpha channel; the JPEG photo has none.
        EXPECT_EQ (image.hasAlphaChannel(), r.kind == Kind::Png);
    }
    EXPECT_EQ (distinct.size(), roles.size()) << "two roles share one block";
}

TEST (Catalogue, ListingMatchesTheDecodedImages)
{
    auto& entries = catalogue();
    EXPECT_EQ (entries.size(), 143u); // the 142 images and the application icon

    std::set<juce::String> names;
    for (auto& e : entries)
    {
        SCOPED_TRACE (e.name);
        // insert returns false as its second value on a duplicate, so each listed name must be
        // unique.
        EXPECT_TRUE (names.insert (e.name).second);
        // Looking an entry up by name must give the very same bytes, not a copy.
        EXPECT_EQ (find (e.name).data, e.block.data);

        auto image = ArtTest::decode (e.block);
        ASSERT_TRUE (image.isValid());
        EXPECT_EQ (image.getWidth(), e.width);
        EXPECT_EQ (image.getHeight(), e.height);
    }

    auto appIcon = ArtTest::decode (applicationIcon());
    EXPECT_EQ (appIcon.getWidth(), 256);
    EXPECT_FALSE (find ("no such picture").isValid());
}

TEST (Catalogue, RolesOutsideTheSetAreEmpty)
{
    // Argument combinations that everyRole never lists, such as overlay 0, overlay 7 on Large,
    // overlay 10 on Regular, and models 0 and 6, must give invalid blocks.
    const Block empty[] = {
        capKnob (KnobSize::SH, CapLayer::HaloMark), capKnob (KnobSize::LH, CapLayer::HaloMark),
        pointerKnob (KnobSize::SH, PointerLayer::HaloMark), pointerKnob (KnobSize::LH, PointerLayer::RecallMark),
        bigRecallMark (KnobSize::S), kovoLegend (KovoLegend::CompRatio, KnobSize::L),
        switchOverlay (0, View::Large), switchOverlay (7, View::Large), switchOverlay (10, View::Regular),
        rackPicture (0), rackPicture (6), frontPanel (0, View::Regular), frontPanel (6, View::Large),
    };
    for (auto b : empty)
        EXPECT_FALSE (b.isValid());

    // An empty block gives an invalid image and a null drawable rather than failing.
    EXPECT_FALSE (image ({}).isValid());
    EXPECT_EQ (drawable ({}), nullptr);
}

TEST (Catalogue, ImageCacheSharesOneDecodedCopyPerBlock)
{
    auto a = image (capKnob (KnobSize::S, CapLayer::GreyCap));
    auto b = image (capKnob (KnobSize::S, CapLayer::GreyCap));
    auto other = image (capKnob (KnobSize::S, CapLayer::BlueCap));

    ASSERT_TRUE (a.isValid());
    // Equal pixel-data pointers show that both calls got the one cached decode; a different block
    // must decode separately.
    EXPECT_EQ (a.getPixelData(), b.getPixelData());
    EXPECT_NE (a.getPixelData(), other.getPixelData());
}

TEST (Catalogue, DrawablesAreFreshEachTime)
{
    auto a = drawable (faderPart (FaderPart::LargeGreyCap));
    auto b = drawable (faderPart (FaderPart::LargeGreyCap));
    ASSERT_NE (a, nullptr);
    ASSERT_NE (b, nullptr);
    // Each call yields its own object, and its bounds match the 62 by 120 image.
    EXPECT_NE (a.get(), b.get());
    EXPECT_EQ (a->getDrawableBounds().toNearestInt(), juce::Rectangle<int> (0, 0, 62, 120));
}
