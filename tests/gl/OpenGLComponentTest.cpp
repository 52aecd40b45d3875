#include "GLTestKit.h"

#include "Art.h"
#include "ScreenPixel.h"

#include <cmath>
#include <thread>

using namespace GLTestKit;

namespace
{
[[maybe_unused]] auto* const juceEnvironment = ::testing::AddGlobalTestEnvironment (new JuceGuiEnvironment);

/** One view with the synthetic atlas, shown in its own window. */
class RenderedView : public ::testing::Test
{
protected:
    template <class View = ProbeView>
    void show (int width, int height, juce::Image atlas = createTestAtlas())
    {
        view = std::make_unique<View> (std::move (atlas));
        view->fragmentShaderOverride = fragmentShader;
        host = std::make_unique<Host> (*view, width, height);
        ASSERT_TRUE (pumpUntil ([this] { return view->contextsCreated() > 0; })) << "no GL context";
        ASSERT_TRUE (view->waitForFrames (2));
    }

    void TearDown() override
    {
        host.reset();
        view.reset();
    }

    Frame capture()
    {
        auto frame = view->captureNextFrame();
        EXPECT_TRUE (frame.has_value()) << "no frame drawn";
        return frame.value_or (Frame {});
    }

    void showFaderBank()
    {
        show (1184, 434);
        view->displayMode = GLGeometry::faderBankMode;
        view->knobType = 3;
        view->drawEnabled = 1;
    }

    void setKnob (int knobType, int live, int stored)
    {
        view->knobType = knobType;
        view->minValue = 0;
        view->maxValue = 100;
        view->startAngle = 20;
        view->endAngle = 340;
        view->liveValue = (juce::uint8) live;
        view->storedValue = (juce::uint8) stored;
        view->displayMode = 1;
        view->drawEnabled = 1;
    }

    /** Pixel colour at the tab of a knob cell turned clockwise by turn degrees. */
    static juce::Colour tabAt (const Frame& frame, double turn)
    {
        const auto r = tabRadius * 0.98995;     // upright sprites reach 0.99 of the half-width
        const auto a = turn * M_PI / 180.0;
        return frame.atClip (r * std::sin (a), r * std::cos (a));
    }

    static double turnOf (int value) { return (20 - 180) + value * 320.0 / 100.0; }

    static juce::Colour centreColour (const Frame& frame, const GLGeometry::QuadRect& r)
    {
        return frame.atClip ((r.x0 + r.x1) / 2.0, (r.y0 + r.y1) / 2.0);
    }

    juce::String fragmentShader;
    std::unique_ptr<ProbeView> view;
    std::unique_ptr<Host> host;
};

#define EXPECT_COLOUR(actual, expected) \
    EXPECT_TRUE (coloursMatch (actual, expected)) << (actual).toDisplayString (false) << " instead of " << (expected).toDisplayString (false)

//==============================================================================
TEST_F (RenderedView, BackgroundAloneWhileDrawingIsOff)
{
    showFaderBank();
    view->faderCapVisible[0] = 1;
    view->drawEnabled = 0;
    view->waitForFrames (2);

    const auto frame = capture();
    EXPECT_EQ (frame.width, 1184);
    EXPECT_EQ (frame.height, 434);
    EXPECT_TRUE (frame.isUniform (backgroundColour));
}

TEST_F (RenderedView, FaderBankPanelCapsMarkersAndLeds)
{
    showFaderBank();
    for (int i = 0; i < GLGeometry::numFaders; ++i)
    {
        view->faderLiveValues[(size_t) i] = 5 * i;
        view->faderStoredValues[(size_t) i] = 214 - 5 * i;
        view->faderCapVisible[(size_t) i] = i != 5 ? 1 : 0;
        view->faderMarkerVisible[(size_t) i] = 1;
    }
    for (int k = 0; k < GLGeometry::numLeds; ++k)
        view->ledStates[(size_t) k] = k % 3;

    view->waitForFrames (2);
    const auto frame = capture();

    // The panel fills the view, its top rows at the top.
    EXPECT_COLOUR (frame.atClip (-0.95, 0.95), panelTopColour);
    EXPECT_COLOUR (frame.atClip (-0.95, -0.95), panelBottomColour);
    EXPECT_COLOUR (frame.atClip (0.95, 0.95), panelTopColour);

    for (int i = 0; i < GLGeometry::numFaders; ++i)
    {
        const auto cap = GLGeometry::capRect (i, 5 * i, true);
        const auto marker = GLGeometry::markerRect (i, 214 - 5 * i, true);
        const auto capCell = i < GLGeometry::numChannelFaders ? 3 : 4;

        if (i != 5)
            EXPECT_COLOUR (centreColour (frame, cap), cellColour (capCell, 4)) << "cap " << i;
        else
            EXPECT_FALSE (coloursMatch (centreColour (frame, cap), cellColour (3, 4))) << "hidden cap drawn";

        // Markers sit well above their caps here, so they are not covered.
        EXPECT_COLOUR (centreColour (frame, marker), cellColour (5, 4)) << "marker " << i;
    }

    for (int k = 0; k < GLGeometry::numLeds; ++k)
        EXPECT_COLOUR (centreColour (frame, GLGeometry::ledRect (k, k % 3)), cellColour (k % 3, 4)) << "LED " << k;
}

TEST_F (RenderedView, CapCoversItsMarker)
{
    showFaderBank();
    view->faderLiveValues[2] = 100;
    view->faderStoredValues[2] = 100;
    view->faderCapVisible[2] = 1;
    view->faderMarkerVisible[2] = 1;
    view->waitForFrames (2);

    const auto frame = capture();
    EXPECT_COLOUR (centreColour (frame, GLGeometry::markerRect (2, 100, true)), cellColour (3, 4));
}

//==============================================================================
class RenderedKnob : public RenderedView,
                     public ::testing::WithParamInterface<int>
{
};

TEST_P (RenderedKnob, SpritesTurnToTheirValues)
{
    const auto type = GetParam();
    show (400, 400);
    setKnob (type, 25, 75);
    view->waitForFrames (2);
    const auto frame = capture();

    // The cells of the topmost fixed, live-turned and stored-turned sprite of each set.
    struct Expected { int fixedColumn, fixedRow, liveColumn, liveRow, storedColumn, storedRow; };
    const Expected expected[] = {
        { 4, 0, 3, 0, -1, -1 },     // no sprite follows storedValue
        { 4, 1, 3, 1, 5, 1 },
        { 3, 2, 0, 2, 4, 2 },
        { 3, 2, 1, 2, 4, 2 },
        { 3, 2, 2, 2, 4, 2 },
    };
    const auto& e = expected[type];

    EXPECT_COLOUR (tabAt (frame, 0.0), cellColour (e.fixedColumn, e.fixedRow));
    EXPECT_COLOUR (tabAt (frame, turnOf (25)), cellColour (e.liveColumn, e.liveRow));
    if (e.storedColumn >= 0)
        EXPECT_COLOUR (tabAt (frame, turnOf (75)), cellColour (e.storedColumn, e.storedRow));
    else
        EXPECT_COLOUR (tabAt (frame, turnOf (75)), backgroundColour);

    // Away from the tabs the cells are transparent.
    EXPECT_COLOUR (frame.atClip (0, 0), backgroundColour);
}

INSTANTIATE_TEST_SUITE_P (AllTypes, RenderedKnob, ::testing::Range (0, GLGeometry::numKnobTypes));

TEST_F (RenderedView, KnobStaysRoundInATallView)
{
    show (300, 600);
    setKnob (2, 25, 75);
    view->waitForFrames (2);
    const auto frame = capture();

    // In pixels the tab circle has the same radius both ways: r = tabRadius x 0.99 x width / 2.
    const auto r = tabRadius * 0.98995 * 150.0;
    const auto pixel = [&] (double turn)
    {
        const auto a = turn * M_PI / 180.0;
        return frame.at ((int) (150 + r * std::sin (a)), (int) (300 - r * std::cos (a)));
    };

    EXPECT_COLOUR (pixel (0.0), cellColour (3, 2));
    EXPECT_COLOUR (pixel (turnOf (25)), cellColour (0, 2));
    EXPECT_COLOUR (pixel (turnOf (75)), cellColour (4, 2));
}

//==============================================================================
TEST_F (RenderedView, WrittenFieldShowsInTheNextFrameUnasked)
{
    show (400, 400);
    setKnob (2, 25, 75);
    view->waitForFrames (2);
    EXPECT_COLOUR (tabAt (capture(), turnOf (25)), cellColour (0, 2));

    // No repaint call and no request: the view sees the change by itself.
    view->liveValue = 40;
    const auto frame = view->captureNextFrame (TestWaits::mustHappenMs, false);

    ASSERT_TRUE (frame.has_value()) << "the new value never showed";
    EXPECT_COLOUR (tabAt (*frame, turnOf (40)), cellColour (0, 2));
    EXPECT_COLOUR (tabAt (*frame, turnOf (25)), backgroundColour);
}

/** Once armed, its next frame draws a value the page wrote just before the
    frame copied the fields and wrote back just after, so the frame draws what
    no refresh of the view saw. (A frame asked for holds the message thread while
    it draws, so no refresh runs in between.) */
class InterleavedView : public ProbeView
{
public:
    using ProbeView::ProbeView;
    ~InterleavedView() override { openGLContext.detach(); }

    void renderOpenGL() override
    {
        const int between = drawBetween.exchange (-1);
        if (between < 0)
        {
            ProbeView::renderOpenGL();
            return;
        }
        const auto after = liveValue.load();
        liveValue = (juce::uint8) between;
        ProbeView::renderOpenGL();
        liveValue = after;
        interleaved = true;
    }

    std::atomic<int> drawBetween { -1 };
    std::atomic<bool> interleaved { false };
};

TEST_F (RenderedView, AValueDrawnBetweenTwoRefreshesNeverStaysOnScreen)
{
    show<InterleavedView> (400, 400);
    auto& interleaving = static_cast<InterleavedView&> (*view);
    setKnob (2, 25, 75);
    ASSERT_TRUE (view->waitForFrames (2));
    pumpUntil ([] { return false; }, 200);     // the framework's own repaints after showing settle

    // 25 -> 40 asks for a frame; it draws 60, and 40 is back before any refresh.
    interleaving.drawBetween = 60;
    view->liveValue = 40;
    ASSERT_TRUE (pumpUntil ([&] { return interleaving.interleaved.load(); })) << "the frame asked for at 40 never came";

    const auto frame = view->captureNextFrame (TestWaits::mustHappenMs, false);
    ASSERT_TRUE (frame.has_value()) << "60 stayed on screen";
    EXPECT_COLOUR (tabAt (*frame, turnOf (40)), cellColour (0, 2));
    EXPECT_COLOUR (tabAt (*frame, turnOf (60)), backgroundColour);
}

TEST_F (RenderedView, UnchangedViewDrawsNoFrames)
{
    showFaderBank();
    for (int i = 0; i < GLGeometry::numFaders; ++i)
    {
        view->faderLiveValues[(size_t) i] = 9 * i;
        view->faderCapVisible[(size_t) i] = 1;
    }
    ASSERT_TRUE (view->waitForFrames (1, TestWaits::mustHappenMs, false)) << "the written fields were never drawn";
    pumpUntil ([] { return false; }, 200);     // the framework's own repaints after showing settle

    // The page rewrites the same values on every refresh for a second: nothing
    // to draw, so no frame is asked for. Other suites' windows on the shared
    // display may uncover ours, and the framework redraws an uncovered view by
    // itself: a few such frames are allowed, where rendering frame after frame
    // would draw dozens.
    const auto before = view->framesDrawn();
    const auto askedBefore = view->framesAsked();
    for (int refresh = 0; refresh < 50; ++refresh)
    {
        for (int i = 0; i < GLGeometry::numFaders; ++i)
            view->faderLiveValues[(size_t) i] = 9 * i;
        view->knobType = 3;
        pumpUntil ([] { return false; }, 20);
    }
    EXPECT_EQ (view->framesAsked() - askedBefore, 0u);
    EXPECT_LE (view->framesDrawn() - before, 10);
}

TEST_F (RenderedView, NewSizeDrawsUnasked)
{
    show (400, 400);
    setKnob (2, 25, 75);
    ASSERT_TRUE (view->waitForFrames (1, TestWaits::mustHappenMs, false));
    pumpUntil ([] { return false; }, 200);

    view->setSize (300, 200);
    const auto frame = view->captureNextFrame (TestWaits::mustHappenMs, false);
    ASSERT_TRUE (frame.has_value()) << "no frame at the new size";
    EXPECT_EQ (frame->width, 300);
    EXPECT_EQ (frame->height, 200);
}

/** Holds its context's set-up open until released, as a loaded machine takes
    its time to build the shaders and load the atlas. */
class SlowSetUpView : public ProbeView
{
public:
    using ProbeView::ProbeView;
    ~SlowSetUpView() override
    {
        release.signal();
        openGLContext.detach();
    }

    void newOpenGLContextCreated() override
    {
        ProbeView::newOpenGLContextCreated();
        settingUp = true;
        release.wait (TestWaits::mustHappenMs);
    }

    std::atomic<bool> settingUp { false };
    juce::WaitableEvent release;
};

TEST (ContextSetUp, AViewPlacedAnewMeanwhileShowsAtItsNewSize)
{
    // As a unit page does: the view waits small and is made large at Start,
    // here while its context is still being set up.
    SlowSetUpView view (createTestAtlas());
    view.knobType = 2;
    view.maxValue = 100;
    view.endAngle = 340;
    view.drawEnabled = 1;
    Host host (view, 400, 400, juce::Rectangle<int> (0, 0, 40, 40));
    ASSERT_TRUE (pumpUntil ([&] { return view.settingUp.load(); })) << "no GL context";

    view.setBounds (0, 0, 400, 400);
    pumpUntil ([] { return false; }, 500);     // the window's new size reaches the server, its expose comes back
    view.release.signal();

    // A corner the round knob leaves free: the view's background, not the window's black.
    const auto corner = view.localPointToGlobal (juce::Point<int> (390, 390));
    const auto shown = [&] { return screenPixel (corner.x, corner.y); };
    EXPECT_TRUE (pumpUntil ([&] { return coloursMatch (juce::Colour (shown()), backgroundColour); }))
        << juce::Colour (shown()).toDisplayString (false) << " after " << view.framesDrawn() << " frames";
}

TEST_F (RenderedView, MovingFieldDrawsAtMostOnceARefresh)
{
    // A small view, which the renderer could redraw hundreds of times a second.
    show (100, 100);
    setKnob (2, 25, 75);
    view->waitForFrames (2);

    std::atomic<bool> stop { false };
    std::thread page ([&]
    {
        for (int round = 0; ! stop.load(); ++round)
        {
            view->liveValue = (juce::uint8) (round % 100);
            std::this_thread::yield();
        }
    });

    // A second at least, and on until a frame came: a loaded machine may draw none in it.
    const auto before = view->framesDrawn();
    const auto start = juce::Time::getMillisecondCounterHiRes();
    pumpUntil ([&] { return juce::Time::getMillisecondCounterHiRes() - start >= 1000.0 && view->framesDrawn() > before; });
    const auto frames = view->framesDrawn() - before;
    const auto seconds = (juce::Time::getMillisecondCounterHiRes() - start) / 1000.0;
    stop = true;
    page.join();

    // At most one frame per refresh, with a frame of slack at each end and a few
    // for other suites' windows uncovering ours on the shared display.
    const auto rate = GLFramePacer::refreshRateOf (view->getScreenBounds());
    EXPECT_GE (frames, 1);
    EXPECT_LE ((double) frames, seconds * rate + 5.0) << frames << " frames in " << seconds << " s";
}

TEST_F (RenderedView, ContextSurvivesHideAndShow)
{
    showFaderBank();
    for (int i = 0; i < GLGeometry::numFaders; ++i)
    {
        view->faderLiveValues[(size_t) i] = 12 * i;
        view->faderCapVisible[(size_t) i] = 1;
    }
    view->waitForFrames (2);
    const auto before = capture();

    view->setVisible (false);
    ASSERT_TRUE (pumpUntil ([this] { return view->contextsClosed() == 1; })) << "context not closed when hidden";

    // Back on screen, the new context draws by itself: nothing asks for a frame.
    const auto framesHidden = view->framesDrawn();
    view->setVisible (true);
    ASSERT_TRUE (pumpUntil ([this] { return view->contextsCreated() == 2; })) << "context not recreated";
    EXPECT_TRUE (pumpUntil ([&] { return view->framesDrawn() > framesHidden; })) << "no frame after showing again";
    view->waitForFrames (2);
    const auto after = capture();

    ASSERT_EQ (before.width, after.width);
    ASSERT_EQ (before.height, after.height);
    EXPECT_TRUE (before.rgba == after.rgba) << "drawing changed after hide/show";
    EXPECT_FALSE (after.isUniform (backgroundColour));
}

TEST_F (RenderedView, PaintAddsNothingVisible)
{
    show (64, 64);
    juce::Image image (juce::Image::ARGB, 64, 64, true);
    {
        juce::Graphics g (image);
        view->paint (g);
    }
    for (int y = 0; y < 64; y += 7)
        for (int x = 0; x < 64; x += 7)
            EXPECT_EQ (image.getPixelAt (x, y).getAlpha(), 0);
}

//==============================================================================
struct UndrawableCase
{
    const char* name;
    std::function<void (ProbeView&)> change;
};

void PrintTo (const UndrawableCase& c, std::ostream* os)
{
    *os << c.name;
}

class RenderedMend : public RenderedView,
                     public ::testing::WithParamInterface<UndrawableCase>
{
};

TEST_P (RenderedMend, DrawsOnlyTheBackground)
{
    show (200, 100);
    view->displayMode = 1;
    view->knobType = 2;
    view->drawEnabled = 1;
    GetParam().change (*view);
    view->waitForFrames (2);

    EXPECT_TRUE (capture().isUniform (backgroundColour));
}

INSTANTIATE_TEST_SUITE_P (Fields, RenderedMend, ::testing::Values (
    UndrawableCase { "KnobTypeTooHigh", [] (ProbeView& v) { v.knobType = 5; } },
    UndrawableCase { "KnobTypeNegative", [] (ProbeView& v) { v.knobType = -1; } },
    UndrawableCase { "EqualMinAndMax", [] (ProbeView& v) { v.minValue = 9; v.maxValue = 9; } },
    UndrawableCase { "LedStateOutOfRange", [] (ProbeView& v) { v.displayMode = 3; v.ledStates[4] = 3; } }),
    [] (const auto& info) { return std::string (info.param.name); });

TEST_F (RenderedView, ShaderThatDoesNotLinkDrawsOnlyTheBackground)
{
    fragmentShader = "void main() { this is not a shader }";
    showFaderBank();
    view->waitForFrames (2);
    EXPECT_TRUE (capture().isUniform (backgroundColour));
}

TEST_F (RenderedView, MissingAtlasDrawsOnlyTheBackground)
{
    show (400, 400, juce::Image());
    setKnob (1, 25, 75);
    view->waitForFrames (2);
    EXPECT_TRUE (capture().isUniform (backgroundColour));

    view->displayMode = GLGeometry::faderBankMode;
    view->waitForFrames (2);
    EXPECT_TRUE (capture().isUniform (backgroundColour));
}

TEST_F (RenderedView, EmbeddedAtlasDrawsWhenPresent)
{
    const auto atlas = Art::image (Art::spriteAtlas());
    show (1184, 434, atlas);
    view->displayMode = GLGeometry::faderBankMode;
    view->drawEnabled = 1;
    view->waitForFrames (2);

    // Until the generated art is embedded the atlas is empty and only the background shows.
    EXPECT_EQ (capture().isUniform (backgroundColour), ! atlas.isValid());
}

TEST (PlainView, ShowsDrawsAndGoesWhileRendering)
{
    // The product's own class, no probe: destroyed while its frames are running.
    auto view = std::make_unique<OpenGLComponent>();
    view->displayMode = GLGeometry::faderBankMode;
    view->drawEnabled = 1;
    auto host = std::make_unique<Host> (*view, 300, 200);
    pumpUntil ([] { return false; }, 300);
    EXPECT_TRUE (view->isShowing());
    view.reset();
    host.reset();
}

//==============================================================================
// Run under ThreadSanitizer too: the page's writes meet the render thread's reads.
TEST_F (RenderedView, FieldWritesWhileFramesRender)
{
    showFaderBank();
    std::atomic<bool> stop { false };

    std::thread page ([&]
    {
        for (int round = 0; ! stop.load(); ++round)
        {
            view->displayMode = (round / 50) % 2 == 0 ? 3 : 1;
            view->knobType = round % 5;
            view->liveValue = (juce::uint8) round;
            view->storedValue = (juce::uint8) (255 - round);
            view->minValue = 0;
            view->maxValue = 1 + round % 200;
            view->startAngle = round % 90;
            view->endAngle = 270 + round % 90;
            view->useFaderLaw = (juce::uint8) (round & 1);
            for (int i = 0; i < GLGeometry::numFaders; ++i)
            {
                view->faderLiveValues[(size_t) i] = (round + i) % 215;
                view->faderStoredValues[(size_t) i] = (round * 3 + i) % 215;
                view->faderCapVisible[(size_t) i] = (juce::uint8) ((round + i) & 1);
                view->faderMarkerVisible[(size_t) i] = (juce::uint8) ((round + i) & 2);
            }
            for (int k = 0; k < GLGeometry::numLeds; ++k)
                view->ledStates[(size_t) k] = (round + k) % 3;
            std::this_thread::yield();
        }
    });

    const auto framesBefore = view->framesDrawn();
    const auto rendered = view->waitForFrames (30);
    view->setSize (600, 300);       // the size changes on the message thread meanwhile
    view->waitForFrames (5);

    stop = true;
    page.join();

    EXPECT_TRUE (rendered);
    EXPECT_GE (view->framesDrawn() - framesBefore, 35);
}
}
